/*
 * Shows a sector of a quad by cutting its painted rectangle with lines through the centre.
 * `sector` builds the triangles afresh for each hit test and each partial drawing, so nothing has
 * to be kept in step with the size, texture or ratio.
 */
#include "platform/display/SectorQuad.h"

#include <algorithm>

#include "platform/display/Triangles.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<SectorQuad, Quad>("display.SectorQuad")
                        .constructor<double, double, uint32_t>({0, 0, 0xFFFFFF})
                        .property("ratio", &SectorQuad::ratio, &SectorQuad::setRatio);

/// A convex figure with the corners that a rectangle can have after two cuts.
struct Piece {
    // A line through a convex figure adds at most one corner, so two cuts of a rectangle make six
    // at most.
    std::array<Point, 8> corners{};
    size_t size = 0;
};

/// What lies clockwise of the line through `origin` in the direction `along`.
Piece cut(const Piece& piece, Point origin, Point along) {
    Piece kept;
    for (size_t i = 0; i < piece.size; ++i) {
        const Point from = piece.corners[i];
        const Point to = piece.corners[(i + 1) % piece.size];
        const double fromSide = along.cross(from - origin);
        const double toSide = along.cross(to - origin);
        // A corner on the line itself is kept here, and the strict test below does not add it a
        // second time.
        if (fromSide >= 0) kept.corners.at(kept.size++) = from;
        // The sides differ, so the edge crosses the line. With sides 3 and -1 the crossing lies
        // 3/4 of the way along.
        if (fromSide * toSide < 0)
            kept.corners.at(kept.size++) = from.towards(to, fromSide / (fromSide - toSide));
    }
    return kept;
}

}  // namespace

void SectorQuad::setRatio(double ratio) {
    // NaN becomes 0 too.
    ratio_ = ratio > 0 ? std::min(ratio, 1.0) : 0;
}

bool SectorQuad::covers(Point local) const {
    return sector().covers(local);
}

void SectorQuad::render(Painter& painter) {
    if (ratio_ == 1) {
        Quad::render(painter);
    } else {
        sector().draw(painter);
    }
}

// Each half turn of the sector is convex, so it is the painted rectangle cut by two lines.
Triangles SectorQuad::sector() const {
    Triangles triangles{.texture = texture(), .smoothing = smoothing, .vertices = {}, .indices = {}};
    const Rect painted = paintedRect();
    // Also prevents a division by zero below.
    if (painted.isEmpty()) return triangles;

    const Rect whole = rect();
    const auto direction = [&](double turns) {
        // Scaled by width and height, so an eighth of a turn points at the corner of any
        // rectangle: on 200 by 100 it gives about (141, -71).
        return Point{whole.width * std::sin(turns * 2 * kPi), -whole.height * std::cos(turns * 2 * kPi)};
    };
    // At 0.75 the first pass keeps the whole right half, and the second cuts the left half down to
    // its lower quarter. At 0 nothing is added.
    for (const double start : {0.0, 0.5}) {
        if (ratio_ <= start) break;

        Piece piece{.size = 4};
        std::ranges::copy(painted.corners(), piece.corners.begin());
        piece = cut(piece, whole.center(), {0, start == 0 ? -1.0 : 1.0});
        // Reversed, so that the side swept before this direction is the one that is kept.
        if (ratio_ < start + 0.5) piece = cut(piece, whole.center(), -direction(ratio_));

        const auto first = static_cast<uint32_t>(triangles.vertices.size());
        for (const Point corner : std::span(piece.corners).first(piece.size)) {
            // Texture shares count from the painted part, not from the whole rectangle, which may
            // have trimmed margins.
            const Point offset = corner - painted.topLeft();
            triangles.addVertex(corner, {offset.x / painted.width, offset.y / painted.height}, Quad::color());
        }
        triangles.closeFan(first);
    }
    return triangles;
}

}  // namespace quorin
