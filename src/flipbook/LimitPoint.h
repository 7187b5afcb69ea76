#pragma once

#include <string_view>

#include "platform/geometry/Point.h"

namespace quorin {

/// Keeps the dragged corner of a sheet where a sheet fixed at the binding can reach: within a page width of
/// the near end of the binding while the corner stays on the page's side of the held edge, and within the
/// page diagonal of the far end beyond it.
class LimitPoint {
public:
    /// The middle of the binding.
    void setO(Point origin) { Op = origin; }
    /// The page size, the ends of the binding that go with it, and a first point to constrain.
    void setSize(double w, double h, Point start);
    /// "top" or "bottom": which edge the held corner belongs to.
    void changeTo(std::string_view side);
    /// The constrained corner becomes (width, height).
    void close() { _point = {width, height}; }
    void update(double x, double y);
    Point point() const { return _point; }

    bool isTop = false;
    Point _point;

private:
    double heldEdge() const { return bPoint.y; }

    double width = 0;
    double height = 0;
    /// The page diagonal.
    double dia = 0;
    /// The near and the far end of the binding, as seen from the held corner.
    Point bPoint;
    Point tPoint;
    Point Op;
};

}  // namespace quorin
