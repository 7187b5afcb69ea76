#pragma once

#include "movie/display/ZSprite.h"

namespace quorin {

class Event;
class Tween;
class ZClip;

/// A trail on the floor behind a moving clip: one effect repeated side by side along the effect's own x
/// axis, of which a mask shows only as much as the clip has travelled since the trail began. When the clip
/// is gone the trail lingers a moment and fades out.
class FollowTileX : public ZSprite {
public:
    /// From the effect `zm`, its effect record, and the clip `pzm` that leaves the trail.
    void construct(const Ref<ZClip>& zm, const Value& record, const Ref<ZClip>& pzm);
    /// Grows to where the clip, or its binding point, is now.
    void flushMove();
    /// After 500 ms a fade of a second, then `dispose`; also heard at the owner's disposal.
    void delayDispose(const Value& e = nullptr);
    void dispose() override;

    /// The effect record, and the effect clip, which is also the first tile.
    Value p;
    Ref<ZClip> srcZM;
    double srcX = 0;
    /// The length shown, in the trail's own units.
    double wNum = 0;
    /// The spacing of the tiles.
    double addW = 0;
    /// The farthest tile laid so far.
    int znum = 0;

private:
    void fade();
    void applyMask();
    /// The owner's bind point in its parent's space, or nothing when this frame lacks it.
    std::optional<Point> bindPoint() const;

    Ref<ZClip> pzm_;
    /// What the tiles are made of: the effect clip's skin, or else its library. Kept from the start, since
    /// the effect clip forgets its skin when it ends and is disposed.
    Value tileLib_;
    double maskH_ = 0;
    int delayID_ = 0;
    Ref<Tween> t_;
    bool isEnding_ = false;
};

}  // namespace quorin
