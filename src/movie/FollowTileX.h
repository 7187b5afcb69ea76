#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;

/// A trail on the floor behind a moving clip: one effect, repeated along the way that the clip has come.
class FollowTileX : public Sprite {
public:
    /// From the effect `zm`, its property record, and the clip `pzm` that leaves the trail.
    void construct(const Ref<ZClip>& zm, const Value& record, const Ref<ZClip>& pzm);
    /// Grows to where the clip, or its binding point, is now.
    void flushMove();
    /// Lingers, fades out and disposes itself.
    void delayDispose();

    /// The effect's property record.
    Value p;
};

}  // namespace quorin
