#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

namespace quorin {

/// A vector drawing of plain fills, which stays sharp at any scale. Within one fill, an area that the path
/// encloses twice is a hole. A fill shows even before it is ended; a path outside any fill shows nothing.
class Shape : public DisplayObject {
public:
    Shape();
    ~Shape() override;

    /// Ends the fill before it. The new one lies on top, and its path starts where the pen is.
    void beginFill(uint32_t color = 0xFFFFFF, double alpha = 1);
    void endFill();
    void clear();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double x, double y);
    void cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double x,
                      double y);
    void drawRect(double x, double y, double width, double height);

    Rect boundsUnder(const Matrix& matrix) const override;
    bool covers(Point local) const override;
    void render(Painter& painter) override;

private:
    struct Drawing;

    std::unique_ptr<Drawing> drawing_;
};

}  // namespace quorin
