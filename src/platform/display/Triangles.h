#pragma once

#include <vector>

#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

namespace quorin {

/// Triangles of one texture, or of plain colours: what the displays that are not rectangles are made of.
struct Triangles {
    Ref<Texture> texture;
    bool smoothing = true;
    std::vector<Vertex> vertices;
    /// Three to a triangle.
    std::vector<uint32_t> indices;

    /// Appends a corner, with `share` its place in the texture, and gives its index.
    uint32_t addVertex(Point position, Point share = {}, uint32_t color = 0xFFFFFF, double alpha = 1) {
        vertices.push_back({static_cast<float>(position.x), static_cast<float>(position.y),
                            static_cast<float>(share.x), static_cast<float>(share.y), color,
                            static_cast<float>(alpha)});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    /// Makes the vertices from `first` on, which go round a convex figure, into its triangles.
    void closeFan(uint32_t first);
    /// Empties it, but keeps the memory for the next filling.
    void clear();

    /// None when there are no vertices.
    std::optional<Rect> boundsUnder(const Matrix& matrix) const;
    bool covers(Point point) const;
    void draw(Painter& painter) const;
};

}  // namespace quorin
