/*
 * Decodes a video on a thread of its own, in runs that each begin at one place in the source. The
 * thread sleeps in awaitWork() until the current run is short of pictures or sound, then positions
 * the reader if need be and decodes a piece of each. takeFrame() moves the playhead, which makes
 * room and wakes the thread, while seek() puts a fresh run in place of the old one. One mutex
 * guards the run, the header and the failure. It is released while the reader decodes, and only
 * the decoding thread touches the reader.
 */
#include "platform/video/VideoDecoder.h"

#include <algorithm>

namespace quorin {
namespace {

constexpr size_t kFramesAhead = 4;
constexpr double kSoundAheadSeconds = 1.5;
constexpr double kSoundKeptSeconds = 1;
/// The most silence that is put before a sound track that begins late.
constexpr double kLatestSoundSeconds = 60;
/// A header that promises more than this after the last picture belongs to a file that was cut.
constexpr double kLongestLastFrameSeconds = 1;
/// Time stamps are rounded.
constexpr double kStampTolerance = 1e-6;

// samplesIn() counts in milliseconds, while the times in this class are seconds.
int64_t sampleAt(double seconds) {
    return samplesIn(seconds * 1000);
}

bool isWebAddress(std::string_view source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

}  // namespace

// The buffer begins at the sample of the starting point, so positions in it count from the start
// of the video and not of the run.
VideoDecoder::Run::Run(double from)
    : from(from), sound(std::make_shared<SampleBuffer>(sampleAt(from))), playhead(from) {}

// The thread starts in the last initialiser. thread_ must stay the last member, since work() uses
// the mutex, the run and the others at once.
VideoDecoder::VideoDecoder(std::string source)
    : source_(std::move(source)),
      run_(std::make_shared<Run>(0)),
      pending_(PendingIo::begin()),
      thread_(&VideoDecoder::work, this) {}

VideoDecoder::~VideoDecoder() {
    {
        // The flag is set under the lock so that it cannot fall between the thread's check and its
        // wait, where the wake-up would be lost and join() would hang.
        const std::lock_guard lock(mutex_);
        isCancelled_ = true;
    }
    wanted_.notify_one();
    thread_.join();
}

std::optional<VideoDecoder::Header> VideoDecoder::header() const {
    const std::lock_guard lock(mutex_);
    return header_;
}

std::optional<std::string> VideoDecoder::failure() const {
    const std::lock_guard lock(mutex_);
    return failure_;
}

std::optional<MediaReader::Frame> VideoDecoder::takeFrame(double playhead) {
    const std::lock_guard lock(mutex_);
    Run& run = *run_;
    run.playhead = playhead;
    // At a playhead of 10 s, the sound before 9 s is dropped.
    run.sound->discardBefore(sampleAt(playhead - kSoundKeptSeconds));

    std::optional<MediaReader::Frame> due;
    // Later pictures replace earlier ones that are also due. With pictures at 1.00, 1.04 and 1.08
    // and the playhead at 1.05, the one at 1.04 is given and the one at 1.08 stays queued.
    while (!run.frames.empty() &&
           (!run.hasGivenFrame || run.frames.front().time <= playhead + kStampTolerance)) {
        due = std::move(run.frames.front());
        run.frames.pop_front();
        run.hasGivenFrame = true;
    }
    wakeIfWanted();
    return due;
}

bool VideoDecoder::isBehind() const {
    const std::lock_guard lock(mutex_);
    return run_->frames.empty() && !run_->picturesEnded;
}

bool VideoDecoder::isOver() const {
    const std::lock_guard lock(mutex_);
    const Run& run = *run_;
    if (!header_ || !run.picturesEnded || !run.frames.empty()) return false;

    // With a header of 10 s and a last picture at 9.8 s, the end waits for the playhead to reach
    // 10 s. With a last picture at 6 s the header is not believed, and only the sound can still
    // delay the end.
    const bool isWhole = header_->duration - run.lastFrameTime <= kLongestLastFrameSeconds;
    if (isWhole && run.playhead < header_->duration) return false;

    const auto sound = run.sound->extent();
    return sound.isComplete && sampleAt(run.playhead) >= sound.end;
}

std::shared_ptr<const SampleBuffer> VideoDecoder::sound() const {
    const std::lock_guard lock(mutex_);
    return run_->sound;
}

void VideoDecoder::seek(double time) {
    const std::lock_guard lock(mutex_);
    // The thread may still be filling the old run, which its own shared pointer keeps alive until
    // that work is done.
    run_ = std::make_shared<Run>(time);
    wakeIfWanted();
}

void VideoDecoder::wakeIfWanted() {
    if (!wantsFrame(*run_) && !wantsSound(*run_)) return;
    // awaitWork() ends the pending mark before it sleeps, so it is begun again here, before the
    // thread has even woken.
    if (!pending_) pending_ = PendingIo::begin();
    wanted_.notify_one();
}

bool VideoDecoder::wantsFrame(const Run& run) {
    // A full queue still wants more when its last picture is not beyond the playhead. Otherwise a
    // decoder that has fallen behind would stop at four stale pictures.
    return !run.picturesEnded && (run.frames.size() < kFramesAhead || run.lastFrameTime <= run.playhead);
}

bool VideoDecoder::wantsSound(const Run& run) {
    const auto sound = run.sound->extent();
    return !sound.isComplete && sound.end < sampleAt(run.playhead + kSoundAheadSeconds);
}

// The rest runs on the decoding thread.

void VideoDecoder::work() {
    while (const auto run = awaitWork()) {
        try {
            if (!run->isPositioned) position(*run);
            decodeSound(*run);
            decodeFrame(*run);
        } catch (const std::exception& error) {
            // giveUp() leaves the run wanting nothing, so the thread sleeps again instead of
            // repeating the error. A later seek brings a new run and another try.
            giveUp(*run, error.what());
        }
    }
}

std::shared_ptr<VideoDecoder::Run> VideoDecoder::awaitWork() {
    std::unique_lock lock(mutex_);
    while (!isCancelled_ && !wantsFrame(*run_) && !wantsSound(*run_)) {
        pending_.end();
        wanted_.wait(lock);
    }
    return isCancelled_ ? nullptr : run_;
}

void VideoDecoder::open() {
    constexpr auto kWanted = MediaReader::Wanted::SoundAndPictures;
    reader_.reset();
    reader_ = isWebAddress(source_) ? MediaReader::fromWeb(source_, kWanted, isCancelled_)
                                    : MediaReader::fromFile(source_, kWanted);

    const std::lock_guard lock(mutex_);
    // The header of the first opening is kept when the source is opened again, so the size and
    // duration already handed out stay the same.
    if (!header_) header_ = {reader_->width(), reader_->height(), reader_->duration()};
}

/// Decodes from the key frame before the run's start up to the picture that is showing at that time.
void VideoDecoder::position(Run& run) {
    run.isPositioned = true;
    // A source that cannot seek is read again from its beginning.
    if (!reader_ || !reader_->seek(run.from)) open();

    auto showing = reader_->nextFrame();
    if (!showing) return giveUp(run, "the video has no pictures");

    auto next = reader_->nextFrame();
    // It takes one picture too many to know which is showing. For a start at 2.00 with pictures at
    // 1.96, 2.00 and 2.04, the one at 2.00 is showing and the one at 2.04 is delivered after it.
    while (next && next->time <= run.from + kStampTolerance && !isCancelled_) {
        showing = std::move(next);
        next = reader_->nextFrame();
    }
    deliver(run, std::move(showing));
    deliver(run, std::move(next));
}

void VideoDecoder::decodeFrame(Run& run) {
    std::unique_lock lock(mutex_);
    // position() may just have delivered enough or ended the pictures, so the need is checked
    // again.
    if (!wantsFrame(run)) return;
    lock.unlock();
    deliver(run, reader_->nextFrame());
}

void VideoDecoder::deliver(Run& run, std::optional<MediaReader::Frame> frame) {
    const std::lock_guard lock(mutex_);
    // An empty frame is the reader's sign that no pictures are left.
    if (!frame) {
        run.picturesEnded = true;
        return;
    }
    // A damaged time stamp must not hold the video up for hours.
    if (header_->duration > 0) frame->time = std::min(frame->time, header_->duration);
    // A picture that is due already hides those before it.
    if (frame->time <= run.playhead) run.frames.clear();
    run.lastFrameTime = frame->time;
    run.frames.push_back(std::move(*frame));
}

void VideoDecoder::decodeSound(Run& run) {
    std::unique_lock lock(mutex_);
    if (!wantsSound(run)) return;
    lock.unlock();

    const auto piece = reader_->nextSound();
    if (!piece) return run.sound->finish();

    std::span<const Sample> samples = piece->samples;
    if (!run.isSoundAligned) {
        const int64_t early = sampleAt(run.from - piece->time);
        // A piece that ends before the run's start is dropped whole, and the next one is tried. If
        // it begins half a second early and reaches past the start, only that half second is cut
        // off.
        if (early >= std::ssize(samples)) return;
        samples = samples.subspan(early);
        run.sound->append(
            std::vector<Sample>(sampleAt(std::min(piece->time - run.from, kLatestSoundSeconds))));
        run.isSoundAligned = true;
    }
    run.sound->append(samples);
}

void VideoDecoder::giveUp(Run& run, const std::string& reason) {
    run.sound->finish();
    const std::lock_guard lock(mutex_);
    // It counts as a failure only when this run has no picture to show. Otherwise the video simply
    // ends at its last picture.
    if (!run.hasGivenFrame && run.frames.empty()) failure_ = reason;
    run.picturesEnded = true;
}

}  // namespace quorin
