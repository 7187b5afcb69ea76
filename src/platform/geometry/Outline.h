#pragma once

#include "platform/geometry/Point.h"

#include <vector>

namespace quorin {

/// The edge of a filled figure: any number of contours, each of which closes by itself.
/// Contours may cross; an area enclosed an even number of times is a hole.
class Outline {
public:
    /// Starts a new contour.
    void moveTo(Point to);
    void lineTo(Point to);
    void curveTo(Point control, Point to);
    void cubicCurveTo(Point control1, Point control2, Point to);

    /// Where the last step ended; the origin at first.
    Point pen() const { return pen_; }
    /// Triangles that cover the figure exactly once, three points each.
    std::vector<Point> triangles() const;

private:
    std::vector<std::vector<Point>> contours_;
    Point pen_;
};

}  // namespace quorin
