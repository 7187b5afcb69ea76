/*
 * Pulls a dragged point back into the region a sheet's corner can reach, using one circle around
 * each end of the binding. The origin has to be set before the size, because setSize derives both
 * ends from it and constrains a first point at once.
 */
#include "flipbook/LimitPoint.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace quorin {

namespace {

/// The point at `radius` from `centre` in the direction of `point`, or `point` itself when it lies closer.
Point withinCircle(Point point, Point centre, double radius) {
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    if (std::hypot(dx, dy) <= radius) return point;
    const double angle = std::atan2(dy, dx);
    return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
}

}  // namespace

void LimitPoint::setSize(double w, double h, Point start) {
    width = w;
    height = h;
    tPoint = {Op.x, Op.y - h / 2};
    bPoint = {Op.x, Op.y + h / 2};
    if (isTop) std::swap(tPoint, bPoint);
    dia = std::hypot(w, h);
    update(start.x, start.y);
}

void LimitPoint::changeTo(std::string_view side) {
    const bool wantsTop = side == "top";
    if (wantsTop == isTop) return;
    std::swap(bPoint, tPoint);
    isTop = wantsTop;
}

void LimitPoint::update(double x, double y) {
    const bool onPageSide = isTop ? y >= heldEdge() : y <= heldEdge();
    Point p = onPageSide ? withinCircle({x, y}, bPoint, width) : withinCircle({x, y}, tPoint, dia);
    // The diagonal circle is wider than the page: with w = 300 and h = 400 its radius is 500, so a
    // point past x = 300 snaps to the corner.
    if (p.x < -width) p = {-width, heldEdge()};
    if (p.x > width) p = {width, heldEdge()};
    _point = p;
}

}  // namespace quorin
