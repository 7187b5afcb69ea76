/*
 * Decodes sounds into a shared `SampleBuffer` and starts mixer voices on it. `fromBytes` decodes
 * everything before it returns, while `fromFile` decodes the first piece on the caller's thread
 * and hands the reader to a `Loader`, whose thread appends the rest. A file load ends in `finish`
 * even when it fails, and that mark is what `isLoading` and `length` go by. Voices share the
 * buffer, so it can outlast the `Sound`.
 */
#include "platform/audio/Sound.h"

#include <atomic>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/codec/MediaReader.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

constexpr int64_t kLongestSamples = int64_t{Sound::kLongestMinutes} * 60 * kSampleRate;

const auto kClass = defineClass<Sound>("platform.Sound").property("length", &Sound::length);

/// False at the end of the sound.
bool decodeSome(MediaReader& reader, SampleBuffer& buffer) {
    const auto piece = reader.nextSound();
    if (!piece) return false;

    // The limit is 20 * 60 * 48,000 = 57,600,000 samples, and a piece that just reaches it is
    // still taken. One thread appends at a time, so the end cannot move between this check and the
    // append.
    if (buffer.extent().end + std::ssize(piece->samples) > kLongestSamples) {
        fail("the sound is longer than {} minutes", Sound::kLongestMinutes);
    }
    buffer.append(piece->samples);
    return true;
}

void decodeBeginning(MediaReader& reader, SampleBuffer& buffer) {
    if (!decodeSome(reader, buffer)) fail("there is no sound in the data");
}

std::string failureLabel(const std::string& path) {
    return fmt::format("Cannot load the sound {}: ", path);
}

}  // namespace

/// The thread that decodes the rest of a file.
struct Sound::Loader {
    Loader(std::unique_ptr<MediaReader> reader, SampleBuffer& buffer, const std::string& path)
        : thread([this, reader = std::move(reader), &buffer, path, pending = PendingIo::begin()]() mutable {
              try {
                  while (!isCancelled && decodeSome(*reader, buffer)) {
                  }
              } catch (const std::exception& error) {
                  // The text is captured by value, since `error` does not outlive this handler.
                  EventLoop::post([line = failureLabel(path) + error.what()] { report(line); });
              }
              // Reached after an error or a cancel too; otherwise voices would go on waiting for
              // more samples.
              buffer.finish();
              pending.end();
          }) {}

    // The flag is looked at between pieces, so the join may have to wait for the piece in
    // progress.
    ~Loader() {
        isCancelled = true;
        thread.join();
    }

    // Declared before `thread`, so that it is initialized before the new thread reads it.
    std::atomic<bool> isCancelled = false;
    std::thread thread;
};

Sound::Sound() : buffer_(std::make_shared<SampleBuffer>()) {}

// Defined here, where `Loader` is complete. `loader_` is destroyed before `buffer_`, so the thread
// has been joined while the buffer that it writes to still exists.
Sound::~Sound() = default;

Ref<Sound> Sound::fromBytes(std::string_view bytes) {
    const auto sound = make<Sound>();
    const auto reader = MediaReader::fromBytes(bytes, MediaReader::Wanted::Sound);
    decodeBeginning(*reader, *sound->buffer_);
    while (decodeSome(*reader, *sound->buffer_)) {
    }
    sound->buffer_->finish();
    return sound;
}

Ref<Sound> Sound::fromFile(const std::string& path) {
    const auto sound = make<Sound>();
    const bool isReadable = guard(failureLabel(path), [&] {
        auto reader = MediaReader::fromFile(path, MediaReader::Wanted::Sound);
        decodeBeginning(*reader, *sound->buffer_);
        sound->announcedLength_ = reader->duration() * 1000;
        sound->loader_ = std::make_unique<Loader>(std::move(reader), *sound->buffer_, path);
    });
    if (!isReadable) sound->buffer_->finish();
    return sound;
}

double Sound::length() const {
    const auto [end, isComplete] = buffer_->extent();
    return isComplete ? millisecondsOf(end) : announcedLength_;
}

bool Sound::isLoading() const {
    return !buffer_->extent().isComplete;
}

Ref<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform& transform) {
    if (buffer_->extent().end == 0) return nullptr;

    // Caps a huge start time at the longest length that a sound can have.
    const int64_t start = std::min(samplesIn(startTime), kLongestSamples);
    auto voice = AudioDevice::mixer().start(buffer_, start, loops, transform);
    return voice ? make<SoundChannel>(std::move(voice), transform) : nullptr;
}

void Sound::close() {
    loader_.reset();
}

}  // namespace quorin
