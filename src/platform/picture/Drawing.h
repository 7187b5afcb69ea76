#pragma once

#include "platform/picture/Gradient.h"
#include "runtime/Ref.h"

#include <array>
#include <optional>
#include <vector>

struct _cairo;

namespace quorin {

class Picture;

/// A vector drawing that is painted on the CPU: set a fill and a line style, move the pen, and paint the
/// result into a picture.
///
/// An area that one fill encloses an even number of times is a hole. A step to a position that is not a
/// finite number throws and leaves the drawing as it was.
class Drawing {
public:
    void clear() { *this = Drawing(); }

    /// Each of these ends the fill before it.
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(Gradient gradient);
    /// Closes the figure, and its outline too.
    void endFill();
    /// Outlines the steps that follow. Thickness 0 is one pixel at any scale, and NaN is no line.
    void lineStyle(double thickness, uint32_t color = 0, double alpha = 1);

    void moveTo(Point to);
    void lineTo(Point to);
    void curveTo(Point control, Point to);
    void cubicCurveTo(Point control1, Point control2, Point to);
    void drawRect(const Rect& rect);
    void drawCircle(Point center, double radius);

    /// Around all that was drawn, lines included; all zero when nothing was.
    Rect bounds() const;
    /// Paints it, placed by `matrix`, over what the picture holds.
    void paint(Picture& picture, const Matrix& matrix = {}) const;
    /// Paints it into a new transparent picture.
    Ref<Picture> toPicture(int width, int height, const Matrix& matrix = {}) const;

private:
    struct Step {
        enum class Kind { Move, Line, Curve } kind;
        /// The end, then a curve's control points.
        std::array<Point, 3> points;
    };
    /// One fill or one line. A plain colour is a gradient of one stop.
    struct Coat {
        Gradient color;
        std::optional<double> thickness;
        std::vector<Step> steps;
    };

    void add(Step step);
    void beginLine();
    static void trace(_cairo* context, const Coat& coat);

    std::vector<Coat> coats_;
    /// The coats that the pen adds to.
    std::optional<size_t> fill_;
    std::optional<size_t> line_;
    Point pen_;
    Point contourStart_;
};

}  // namespace quorin
