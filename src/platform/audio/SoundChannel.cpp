/*
 * Wraps one mixer voice and watches for its end from the event loop. `construct` adds a poller
 * that runs `checkForEnd`; when the voice has ended, or `stop` is called, `releaseVoice` gives the
 * voice back and removes the poller. A null `voice_` marks a finished channel, on which later
 * calls leave the mixer alone.
 */
#include "platform/audio/SoundChannel.h"

#include "platform/audio/AudioDevice.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<SoundChannel, EventDispatcher>("platform.SoundChannel")
                        .property("position", &SoundChannel::position)
                        .method("stop", &SoundChannel::stop);

}  // namespace

void SoundChannel::construct(std::shared_ptr<Mixer::Voice> voice, const SoundTransform& transform) {
    voice_ = std::move(voice);
    transform_ = transform;
    // The poller holds a reference to the channel, which keeps it alive while it plays even if
    // nobody else does.
    poller_ = EventLoop::addPoller([self = Ref(this)] { self->checkForEnd(); });
}

double SoundChannel::position() const {
    return voice_ ? millisecondsOf(AudioDevice::mixer().progress(*voice_).position) : lastPosition_;
}

void SoundChannel::stop() {
    releaseVoice();
    removeAllEventListeners();
}

void SoundChannel::setPaused(bool isPaused) {
    if (voice_) AudioDevice::mixer().setPaused(*voice_, isPaused);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (voice_) AudioDevice::mixer().setTransform(*voice_, transform);
}

void SoundChannel::checkForEnd() {
    if (!voice_ || !AudioDevice::mixer().progress(*voice_).hasEnded) return;

    // Released before the event, so listeners already see `isPlaying` as false and the final
    // position.
    releaseVoice();
    dispatchEventWith(SOUND_COMPLETE);
    removeAllEventListeners();
}

void SoundChannel::releaseVoice() {
    if (!voice_) return;

    // Must come before `voice_` is cleared, as `position` then returns `lastPosition_` itself.
    lastPosition_ = position();
    AudioDevice::mixer().stop(voice_);
    voice_ = nullptr;
    EventLoop::remove(poller_);
}

}  // namespace quorin
