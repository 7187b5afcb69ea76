#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;

/// The walking grid of the world map: diamond cells laid over the map clip, made from its areas on first
/// use (cliffs block, roads are cheaper), with a path search between two points of the clip.
class TiledMapWorldLogic : public Sprite {
public:
    void construct(double size, const Ref<ZClip>& zm);

    /// Path points {x, y} in the clip's space, from near `from` to `to`; null when there is none.
    Value search(Point from, Point to);
    /// The walkable neighbours that the last full search looked at; 0 before any.
    int checkNum() const;
    /// The centre of the cell that holds the point.
    Point opintToTiledPoint(Point point);
    /// A free cell near (x, y): around it, then stepping toward (ax, ay) by `csize` (the cell size when 0).
    Value searchNearPosition(double x, double y, double ax, double ay, bool isSearchNear = true,
                             double csize = 0);
    /// Whether the cell at that point cannot be walked.
    bool getIsStopMove(double x, double y);
    void dispose() override;
};

}  // namespace quorin
