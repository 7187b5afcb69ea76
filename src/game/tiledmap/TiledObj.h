#pragma once

#include "runtime/Object.h"
#include "tooles/Point3D.h"

namespace quorin {

class Image;

/// One diamond cell of the world map's grid, made from the map clip's areas the first time it is needed.
class TiledObj : public Object {
public:
    void construct(double x, double y, double size);

    /// The depth of the centre in the isometric order of the map; worked out once.
    double depth();
    const Point3D& depthPos();

    /// The centre, in the map clip's coordinates.
    double x = 0;
    double y = 0;
    double size = 0;
    bool walkable = false;
    /// The factor on the cost of stepping into the cell: 0.5 on roads.
    double costMultiplier = 1;
    /// The debug image, or null.
    Ref<Image> d;

private:
    void computeDepth();

    Point3D depthPos_;
    double depth_ = kNaN;
};

}  // namespace quorin
