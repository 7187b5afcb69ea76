#include "platform/display/Triangles.h"

namespace quorin {
namespace {

Point positionOf(const Vertex& vertex) {
    return {vertex.x, vertex.y};
}

bool triangleCovers(Point a, Point b, Point c, Point point) {
    const double turn = (b - a).cross(c - a);
    const auto isInward = [&](Point from, Point to) { return (to - from).cross(point - from) * turn >= 0; };
    return turn != 0 && isInward(a, b) && isInward(b, c) && isInward(c, a);
}

}  // namespace

void Triangles::closeFan(uint32_t first) {
    for (uint32_t last = first + 2; last < vertices.size(); ++last)
        indices.insert(indices.end(), {first, last - 1, last});
}

void Triangles::clear() {
    vertices.clear();
    indices.clear();
}

std::optional<Rect> Triangles::boundsUnder(const Matrix& matrix) const {
    std::optional<Rect> all;
    for (const Vertex& vertex : vertices) {
        const Point point = matrix.transformPoint(positionOf(vertex));
        const Rect one{point.x, point.y, 0, 0};
        all = all ? all->united(one) : one;
    }
    return all;
}

bool Triangles::covers(Point point) const {
    const auto corner = [&](size_t i) { return positionOf(vertices.at(indices[i])); };
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (triangleCovers(corner(i), corner(i + 1), corner(i + 2), point)) return true;
    return false;
}

void Triangles::draw(Painter& painter) const {
    if (!indices.empty()) painter.drawMesh(texture.get(), vertices, indices, smoothing);
}

}  // namespace quorin
