#include "platform/geometry/Outline.h"

#include <algorithm>

namespace quorin {
namespace {

/// How far the straight pieces of a curve may stray from it.
constexpr double kCurveTolerance = 0.1;
constexpr double kMostCurvePieces = 64;

struct Edge {
    Point top;
    Point bottom;

    double xAt(double y) const { return top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y); }
};

bool isFinite(Point point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

/// Level edges are left out: they bound no band.
std::vector<Edge> slopingEdges(const std::vector<std::vector<Point>>& contours) {
    std::vector<Edge> edges;
    for (const auto& contour : contours) {
        Point from = contour.back();
        for (const Point to : contour) {
            if (from.y < to.y) edges.push_back({from, to});
            if (from.y > to.y) edges.push_back({to, from});
            from = to;
        }
    }
    std::ranges::sort(edges, {}, [](const Edge& edge) { return edge.top.y; });
    return edges;
}

/// The heights at which an edge starts, ends or crosses another, from the top down.
std::vector<double> bandLimits(const std::vector<Edge>& edges) {
    std::vector<double> limits;
    for (auto one = edges.begin(); one != edges.end(); ++one) {
        limits.push_back(one->top.y);
        limits.push_back(one->bottom.y);
        for (auto other = one + 1; other != edges.end() && other->top.y < one->bottom.y; ++other) {
            const double top = other->top.y;
            const double bottom = std::min(one->bottom.y, other->bottom.y);
            const double gapAtTop = one->xAt(top) - other->xAt(top);
            const double gapAtBottom = one->xAt(bottom) - other->xAt(bottom);
            if (gapAtTop * gapAtBottom < 0)
                limits.push_back(top + (bottom - top) * gapAtTop / (gapAtTop - gapAtBottom));
        }
    }
    std::ranges::sort(limits);
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    return limits;
}

}  // namespace

void Outline::moveTo(Point to) {
    if (!isFinite(to)) return;

    contours_.push_back({to});
    pen_ = to;
}

void Outline::lineTo(Point to) {
    if (!isFinite(to)) return;

    if (contours_.empty()) moveTo(pen_);
    contours_.back().push_back(to);
    pen_ = to;
}

void Outline::curveTo(Point control, Point to) {
    cubicCurveTo(pen_.towards(control, 2.0 / 3), to.towards(control, 2.0 / 3), to);
}

void Outline::cubicCurveTo(Point control1, Point control2, Point to) {
    if (!isFinite(control1) || !isFinite(control2) || !isFinite(to)) return;

    const Point from = pen_;
    const double bend =
        std::max((from - control1 * 2 + control2).length(), (control1 - control2 * 2 + to).length());
    const double pieces = std::min(kMostCurvePieces, std::ceil(std::sqrt(0.75 * bend / kCurveTolerance)));
    for (int piece = 1; piece < pieces; ++piece) {
        const double t = piece / pieces;
        const Point middle = control1.towards(control2, t);
        const Point early = from.towards(control1, t).towards(middle, t);
        const Point late = middle.towards(control2.towards(to, t), t);
        lineTo(early.towards(late, t));
    }
    lineTo(to);
}

// The figure is cut into level bands in which no edges cross. Within a band the edges, taken from
// left to right in pairs, are the sides of the filled trapezoids.
std::vector<Point> Outline::triangles() const {
    const std::vector<Edge> edges = slopingEdges(contours_);
    const std::vector<double> limits = bandLimits(edges);

    std::vector<Point> result;
    std::vector<Edge> sides;
    auto nextEdge = edges.begin();
    for (size_t band = 1; band < limits.size(); ++band) {
        const double top = limits[band - 1];
        const double bottom = limits[band];
        std::erase_if(sides, [&](const Edge& edge) { return edge.bottom.y <= top; });
        while (nextEdge != edges.end() && nextEdge->top.y <= top) sides.push_back(*nextEdge++);
        std::ranges::stable_sort(sides, {}, [&](const Edge& edge) { return edge.xAt((top + bottom) / 2); });

        for (size_t i = 0; i + 1 < sides.size(); i += 2) {
            const Point topLeft{sides[i].xAt(top), top};
            const Point topRight{sides[i + 1].xAt(top), top};
            const Point bottomLeft{sides[i].xAt(bottom), bottom};
            const Point bottomRight{sides[i + 1].xAt(bottom), bottom};
            result.insert(result.end(), {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft});
        }
    }
    return result;
}

}  // namespace quorin
