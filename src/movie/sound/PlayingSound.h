#pragma once

#include <optional>

#include "platform/audio/Sound.h"
#include "tooles/util/Sounds.h"

namespace quorin {

/// The mixer's record of one instance of a sound: its channel, how it was asked for, and the fades and ramps
/// that shape its level. These are measured on the playback position, in ms.
class PlayingSound : public Counted {
public:
    PlayingSound(Ref<Sound> sound, Ref<SoundChannel> channel, const Util::PlayOptions& options,
                 double groupScale);

    /// Whether `updateLevel` and `isOver` must be asked at the next tick.
    bool isTimed() const;
    /// It has reached its `endTime`.
    bool isOver() const;
    bool isFadingOut() const { return fadeOut_.has_value(); }

    void fadeOut(double length);
    void cancelOut();
    void rampVolume(double target, double length);
    void rampToGroupScale(double groupScale, double length);

    /// Moves the ramps and fades on to the channel's position.
    void updateLevel(double groupScale);
    /// Gives the channel `cv`, or silence while the sound is switched off.
    void applyLevel() const;

    const Ref<Sound> s;
    const Ref<SoundChannel> channel;
    const MaybeText group;
    int type;
    /// The clock at its start.
    const double time;
    /// As requested, before the group's factor.
    double volume;
    /// The current level, whatever the sound switch says.
    double cv;
    const double startTime;
    double endTime;
    const Function finRet;
    const std::vector<Value> finArgas;
    /// Paused by its group.
    bool isPause = false;

private:
    /// A stretch of playback.
    struct Span {
        /// From 0 to 1. One without length is over at once.
        double progress(double position) const;

        double start;
        double length;
    };
    struct Ramp {
        Span span;
        double from;
        double change;
    };

    Span spanFromNow(double length) const;
    std::optional<double> rampedLevel(double position, double groupScale);
    std::optional<double> fadeFactor(double position);

    std::optional<Span> fadeIn_;
    std::optional<Span> fadeOut_;
    /// The position at which `fadeOut` was called.
    double fadedOutFrom_ = kNaN;
    /// Of the level itself, after a change of the group's factor.
    std::optional<Ramp> groupRamp_;
    /// Of the requested volume.
    std::optional<Ramp> volumeRamp_;
};

}  // namespace quorin
