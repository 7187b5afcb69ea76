#pragma once

#include <optional>
#include <vector>

#include "platform/audio/SoundTransform.h"
#include "runtime/Object.h"

namespace quorin {

class SoundChannel;
class ZClip;

/// One ambient sound point that a clip has announced, and how far its playing has come.
class AroundSound : public Object {
public:
    AroundSound(const Value& point, Ref<ZClip> clip);

    /// The designer's record: {id, name, lib, x, y, r1, r2, num, loopIntervalTime, volume, iap, scaleBg}.
    const Value o;
    const Ref<ZClip> zmc;
    /// In the clip's space.
    double x;
    double y;
    /// Null while it is silent.
    Ref<SoundChannel> channel;
    /// Marks it for the next partial pass.
    bool isModify = false;
    /// Passes leave it alone.
    bool disable = false;

private:
    friend class AroundSoundPlayLogic;

    /// In the floor layer's units: full level inside `r1`, silence from `r2` on.
    struct Radii {
        double r1;
        double r2;
    };

    /// The plays that it has finished.
    int playNum_ = 0;
    /// Of a pending repeat, or 0.
    int timeoutID_ = 0;
    /// The sound's length.
    double totalTime_ = kNaN;
    /// When it fell out of earshot, and where the playback stood then.
    double stopTime_ = kNaN;
    double stopPosition_ = 0;
    std::optional<Radii> radii_;
    /// The levels of the last pass, with which a repeat starts.
    SoundTransform transform_;
};

/// The ambient sounds of a world, oldest first. The world fills it; the logic removes what is over.
struct AroundSoundList : Counted {
    std::vector<Ref<AroundSound>> entries;
};

}  // namespace quorin
