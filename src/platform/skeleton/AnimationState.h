#pragma once

#include <map>

#include "platform/skeleton/Skeleton.h"
#include "runtime/Event.h"

namespace quorin {

/// Plays animations on a skeleton, one to each track; a higher track overrides a lower one. What no animation
/// has keys for stays as it is.
class AnimationState : public EventDispatcher {
public:
    /// An animation reached its end, as a looping one does once a loop. The data is the track's index.
    static constexpr Key EVENT_COMPLETE = "complete";
    /// An animation passed a cue. The data is the cue's record.
    static constexpr Key EVENT_CUE = "cue";

    explicit AnimationState(Ref<SkeletonData> data) : skeleton_(std::move(data)) {}
    void dispose() override;

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }

    /// Plays an animation from its beginning; the pose follows at the next `advance`. Over `mixTime` seconds
    /// the present pose melts into it, and what only the track's previous animation moved returns to the
    /// setup pose. Throws, and changes nothing, when there is no such animation.
    void setAnimation(int track, std::string_view name, bool loop, double mixTime = 0);
    /// Null for an empty track.
    const Animation* animation(int track) const;

    /// Moves on by `seconds`, poses the skeleton and then raises the events that were passed, in order. Those
    /// of an animation that a listener has replaced are dropped.
    void advance(double seconds);

private:
    /// A number on its way from the pose in which a mix began: to a timeline, or to its setup value.
    struct Fade {
        PoseProperty property;
        double from = 0;
        const Timeline* to = nullptr;
    };

    struct Track {
        const Animation* animation = nullptr;
        bool loop = false;
        /// Tells this playing from any other.
        uint64_t serial = 0;
        /// Within the current loop.
        double time = 0;
        size_t nextCue = 0;
        bool hasEnded = false;
        double mixTime = 0;
        double mixElapsed = 0;
        std::vector<Fade> fades;
    };

    struct Signal {
        int track = 0;
        uint64_t serial = 0;
        /// Null for the end.
        const Animation::Cue* cue = nullptr;
    };

    void beginMix(Track& track, const Track& previous);
    static void moveOn(int index, Track& track, double seconds, std::vector<Signal>& signals);
    void apply(Track& track);
    void raise(const Signal& signal);

    Skeleton skeleton_;
    std::map<int, Track> tracks_;
    uint64_t lastSerial_ = 0;
};

}  // namespace quorin
