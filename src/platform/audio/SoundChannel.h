#pragma once

#include "platform/audio/Mixer.h"
#include "platform/time/EventLoop.h"
#include "runtime/Event.h"

namespace quorin {

/// One playing of a `Sound`. It lives at least until it ends or is stopped.
class SoundChannel : public EventDispatcher {
public:
    /// Raised between frames when the last play has reached its end; never after `stop`.
    static constexpr Key SOUND_COMPLETE = "soundComplete";

    /// For `Sound::play`.
    void construct(std::shared_ptr<Mixer::Voice> voice, const SoundTransform& transform);

    /// Milliseconds into the sound, within the current play. A stopped channel keeps its last position.
    double position() const;
    bool isPlaying() const { return voice_ != nullptr; }
    /// Ends the playing for good, and lets go of the listeners.
    void stop();
    /// Holds it at its position. It keeps its voice, its listeners and the loops that it has left.
    void setPaused(bool isPaused);

    const SoundTransform& soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& transform);

private:
    void checkForEnd();
    void releaseVoice();

    std::shared_ptr<Mixer::Voice> voice_;
    SoundTransform transform_;
    double lastPosition_ = 0;
    EventLoop::HookId poller_ = 0;
};

}  // namespace quorin
