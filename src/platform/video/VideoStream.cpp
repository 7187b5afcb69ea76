/*
 * Plays a video by taking due pictures from a VideoDecoder at each frame and uploading them to a
 * texture, while a mixer voice plays the sound. play() opens the decoder and adds the frame
 * handler, and step() then goes from the header to the first picture, to playing and to the end.
 * The playhead follows the clock and leads both: pictures are taken by it, and the sound is
 * restarted when it strays. close() ends voice, handler and decoder but leaves the texture.
 */
#include "platform/video/VideoStream.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/gpu/RootTexture.h"
#include "platform/picture/Picture.h"
#include "platform/time/Clock.h"
#include "platform/video/VideoDecoder.h"

namespace quorin {
namespace {

/// When the next picture is this late, the video waits for it rather than skipping ahead.
constexpr double kLatestPictureMs = 250;
/// When the sound is this far from the pictures, it is started again at the right place.
constexpr double kWidestSoundGapMs = 120;

}  // namespace

VideoStream::VideoStream() = default;

VideoStream::~VideoStream() {
    close();
}

void VideoStream::dispose() {
    close();
    if (texture_) texture_->dispose();
    texture_ = nullptr;
    picture_ = nullptr;
    removeAllEventListeners();
    EventDispatcher::dispose();
}

void VideoStream::play(const std::string& source) {
    if (isDisposed()) return;

    // The old decoder and voice must go before the state is reset. The old texture is only let go,
    // not disposed, so whoever still shows it can keep it.
    close();
    texture_ = nullptr;
    picture_ = nullptr;
    isPaused_ = isSeeking_ = false;
    duration_ = playhead_ = shownAt_ = 0;

    decoder_ = std::make_unique<VideoDecoder>(source);
    phase_ = Phase::Opening;
    // The handler holds the stream weakly, or it would keep alive a stream that nobody else refers
    // to.
    frameHandler_ =
        EventLoop::addFrameHandler(EventLoop::FramePhase::BeforeAnimation, [weak = Weak(this)](double) {
            if (const auto self = weak.lock()) self->step();
        });
}

void VideoStream::pause() {
    isPaused_ = true;
    silence();
}

void VideoStream::resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    // The time spent paused must not count as playing time at the next step.
    lastStep_ = Clock::now();
}

void VideoStream::seek(double time) {
    if (phase_ == Phase::Closed || phase_ == Phase::Opening) return;

    // Negative, infinite and NaN times become 0 before the duration limits them.
    time = time > 0 && std::isfinite(time) ? time : 0;
    if (duration_ > 0) time = std::min(time, duration_);
    silence();
    decoder_->seek(time);
    playhead_ = time * 1000;
    // This holds the playhead in playOn() until a picture of the new place arrives, however short
    // the wait.
    isSeeking_ = true;
    if (phase_ == Phase::Ended) phase_ = Phase::Playing;
}

int VideoStream::videoWidth() const {
    return picture_ ? picture_->width() : 0;
}

int VideoStream::videoHeight() const {
    return picture_ ? picture_->height() : 0;
}

Ref<Texture> VideoStream::texture() const {
    return texture_;
}

// Each branch ends with its event, since a listener may dispose the stream or play another video.
void VideoStream::step() {
    if (phase_ == Phase::Playing) return playOn();
    if (phase_ != Phase::Opening && phase_ != Phase::AwaitingFirstPicture) return;

    // The failure is asked for first, since without a header the opening phase would otherwise
    // wait for ever.
    if (const auto failure = decoder_->failure()) return announceFailure(*failure);
    if (phase_ == Phase::Opening) return announceHeader();
    if (!showDueFrame()) return;

    phase_ = Phase::Playing;
    lastStep_ = Clock::now();
    keepSoundInStep();
    dispatchEventWith(EVENT_START);
}

void VideoStream::announceHeader() {
    const auto header = decoder_->header();
    if (!header) return;

    try {
        texture_ = make<RootTexture>(header->width, header->height);
    } catch (const Error& error) {
        return announceFailure(error.what());
    }
    // A restored texture has lost its pixels, so they are uploaded again from the copy in
    // picture_.
    texture_->setOnRestore([weak = Weak(this)] {
        if (const auto self = weak.lock()) self->uploadPicture();
    });
    picture_ = make<Picture>(header->width, header->height);
    duration_ = header->duration;
    phase_ = Phase::AwaitingFirstPicture;
    dispatchEventWith(EVENT_METADATA);
}

void VideoStream::announceFailure(const std::string& reason) {
    // Closing comes first, so that a listener can call play() without having its new video closed
    // afterwards.
    close();
    dispatchEventWith(EVENT_NOT_FOUND, false, reason);
}

void VideoStream::playOn() {
    const double elapsed = Clock::now() - std::exchange(lastStep_, Clock::now());
    // While the decoder is behind, a picture shown at 1000 ms lets the playhead run on to 1250 ms
    // and then holds it.
    const bool isWaiting = decoder_->isBehind() && (isSeeking_ || playhead_ - shownAt_ > kLatestPictureMs);
    // The cap keeps a long stall of the program from making the video jump.
    if (!isPaused_ && !isWaiting) playhead_ += std::min(elapsed, EventLoop::kLongestFrameSeconds * 1000);

    const bool hasShown = showDueFrame();
    if (!isPaused_ && decoder_->isOver()) {
        phase_ = Phase::Ended;
        if (duration_ > 0) playhead_ = std::min(playhead_, duration_ * 1000);
        silence();
        dispatchEventWith(EVENT_COMPLETE);
    } else if (isWaiting && !hasShown) {
        // The sound would run ahead of the held picture, so it stops too. keepSoundInStep() starts
        // it again at the playhead.
        silence();
    } else {
        keepSoundInStep();
    }
}

// True when a new picture was taken, even if its size did not fit and it was not copied.
bool VideoStream::showDueFrame() {
    const auto frame = decoder_->takeFrame(time());
    if (!frame) return false;

    isSeeking_ = false;
    shownAt_ = frame->time * 1000;
    // A source that had to be opened again may have changed meanwhile.
    if (frame->pixels.size() == picture_->pixels().size()) {
        std::copy(frame->pixels.begin(), frame->pixels.end(), picture_->pixels().begin());
        uploadPicture();
    }
    return true;
}

void VideoStream::uploadPicture() {
    if (texture_ && !texture_->isDisposed()) texture_->upload(*picture_);
}

void VideoStream::keepSoundInStep() {
    if (isPaused_) return;

    const auto sound = decoder_->sound();
    const int64_t position = samplesIn(playhead_);
    // The sound can be shorter than the pictures, and past its end there is nothing to start.
    if (const auto extent = sound->extent(); extent.isComplete && position >= extent.end) return;

    Mixer& mixer = AudioDevice::mixer();
    // With the playhead at 5000 ms and the voice at 5130 ms the gap is 130, so the voice is
    // stopped and a new one starts at 5000.
    if (voice_ &&
        std::abs(millisecondsOf(mixer.progress(*voice_).position) - playhead_) > kWidestSoundGapMs) {
        silence();
    }
    if (!voice_) voice_ = mixer.start(sound, position, 1, {});
}

void VideoStream::silence() {
    if (voice_) AudioDevice::mixer().stop(std::exchange(voice_, nullptr));
}

void VideoStream::close() {
    silence();
    EventLoop::remove(std::exchange(frameHandler_, 0));
    decoder_.reset();
    phase_ = Phase::Closed;
}

}  // namespace quorin
