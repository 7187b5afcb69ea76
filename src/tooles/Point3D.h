#pragma once

namespace quorin {

/// A point in the space of the isometric world map.
struct Point3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

}  // namespace quorin
