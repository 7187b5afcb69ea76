#pragma once

#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Ref.h"

namespace quorin {

class Texture;

/// A picture that a slot can show, as triangles whose corners follow bones. A region is the simplest case:
/// four corners, clockwise from the top left, that follow the slot's bone alone.
struct Attachment {
    enum class Shape { Region, Mesh };

    /// One bone's pull on a corner: where the corner lies in that bone's space, and how much that counts.
    struct Tie {
        int bone = 0;
        Point offset;
        double weight = 1;
    };
    struct Corner {
        /// Shares of the picture.
        Point uv;
        std::vector<Tie> ties;
    };

    Shape shape = Shape::Region;
    Ref<Texture> texture;
    std::vector<Corner> corners;
    /// Three corners to each triangle.
    std::vector<uint32_t> triangles;
};

}  // namespace quorin
