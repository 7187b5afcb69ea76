/*
 * Records fills and lines as coats, each a colour with the steps of its path, and replays them
 * through Cairo in the order they were begun. The pen commands all end in `add`, which checks a
 * step and appends it to the open fill and the open line alike. The open coats are kept as
 * indices, because `coats_` may move its elements as it grows. Painting and measuring only read
 * the coats, so a drawing can be painted repeatedly and extended in between.
 */
#include "platform/picture/Drawing.h"

#include "platform/picture/CairoCanvas.h"
#include "platform/picture/Picture.h"
#include "platform/picture/Pixel.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

/// Cairo's fixed-point coordinates wrap at a few million.
constexpr double kFarthest = 1e6;
constexpr double kThickest = 255;
/// How far along its tangent a control point lies for a quarter of the unit circle.
constexpr double kQuarterArc = 0.5522847498;
constexpr double kGamma = 2.2;
// Cairo blends linearly between stops, so the curve of a light mix is approached with 15 extra
// stops per pair.
constexpr int kLightMixSteps = 16;

double toShare(double number) {
    return number > 0 ? std::min(number, 1.0) : 0;
}

/// Red, green, blue and alpha, from 0 to 1.
using Levels = std::array<double, 4>;

Levels levelsOf(const Gradient::Stop& stop) {
    return {pixel::red(stop.color) / 255.0, pixel::green(stop.color) / 255.0, pixel::blue(stop.color) / 255.0,
            toShare(stop.alpha)};
}

// Colours are raised to amounts of light, blended there and brought back, while alpha blends as it
// is. Halfway from 0 to 1 a channel gets 0.5 to the power 1/2.2, about 0.73 rather than 0.5.
Levels mixLight(const Levels& from, const Levels& to, double share) {
    Levels mixed;
    for (int i = 0; i < 3; ++i) {
        mixed[i] = std::pow(std::lerp(std::pow(from[i], kGamma), std::pow(to[i], kGamma), share), 1 / kGamma);
    }
    mixed[3] = std::lerp(from[3], to[3], share);
    return mixed;
}

void addStops(cairo_pattern_t* pattern, const Gradient& gradient) {
    const auto add = [pattern](double place, const Levels& levels) {
        cairo_pattern_add_color_stop_rgba(pattern, place, levels[0], levels[1], levels[2], levels[3]);
    };
    // The end colours are held to the very ends, or a repeating gradient would blend across its seam.
    double place = 0;
    Levels levels = levelsOf(gradient.stops.front());
    add(0, levels);
    for (const Gradient::Stop& stop : gradient.stops) {
        // Places never run backwards: ratios of 128 and then 64 both land at 0.502, which makes a
        // hard edge.
        const double nextPlace = std::max(place, toShare(stop.ratio / 255));
        const Levels nextLevels = levelsOf(stop);
        for (int i = 1; gradient.mixesLight && i < kLightMixSteps; ++i) {
            const double share = double(i) / kLightMixSteps;
            add(std::lerp(place, nextPlace, share), mixLight(levels, nextLevels, share));
        }
        place = nextPlace;
        levels = nextLevels;
        add(place, levels);
    }
    add(1, levels);
}

cairo_extend_t extendOf(Gradient::Spread spread) {
    switch (spread) {
        case Gradient::Spread::Reflect: return CAIRO_EXTEND_REFLECT;
        case Gradient::Spread::Repeat: return CAIRO_EXTEND_REPEAT;
        case Gradient::Spread::Pad: break;
    }
    return CAIRO_EXTEND_PAD;
}

void setSource(CairoCanvas& canvas, const Gradient& gradient) {
    cairo_t* const context = canvas.context();
    cairo_matrix_t outer;
    cairo_get_matrix(context, &outer);
    // The matrix needs no restoring here: either `transform` was not called, or it refused and
    // changed nothing. No stops give full transparency, and a flattened gradient takes its last
    // colour.
    if (gradient.stops.size() < 2 || !canvas.transform(gradient.matrix)) {
        const Levels plain = gradient.stops.empty() ? Levels{} : levelsOf(gradient.stops.back());
        return cairo_set_source_rgba(context, plain[0], plain[1], plain[2], plain[3]);
    }

    // In the gradient's own fine units, pixels some way off a narrow one would overflow Cairo's fixed point.
    constexpr double kRadius = 16;
    constexpr double kUnit = Gradient::kSide / 2 / kRadius;
    cairo_scale(context, kUnit, kUnit);
    // A centre on the circle itself would leave half the plane unpainted.
    const double centre = std::clamp(givenOr(gradient.focalPoint, 0), -0.99, 0.99) * kRadius;
    cairo_pattern_t* const pattern = gradient.shape == Gradient::Shape::Radial
                                         ? cairo_pattern_create_radial(centre, 0, 0, 0, 0, kRadius)
                                         : cairo_pattern_create_linear(-kRadius, 0, kRadius, 0);
    addStops(pattern, gradient);
    cairo_pattern_set_extend(pattern, extendOf(gradient.spread));
    // Cairo ties the pattern to the matrix in force at this call, so the gradient stays put when
    // the outer matrix returns below for the path.
    cairo_set_source(context, pattern);
    cairo_pattern_destroy(pattern);
    cairo_set_matrix(context, &outer);
}

// The path is already in device pixels when this runs, so dropping the matrix for thickness 0
// changes only the pen, which becomes one pixel wide.
void stroke(cairo_t* context, double thickness) {
    cairo_save(context);
    if (thickness == 0) cairo_identity_matrix(context);
    cairo_set_line_width(context, thickness == 0 ? 1 : thickness);
    cairo_stroke(context);
    cairo_restore(context);
}

}  // namespace

void Drawing::beginFill(uint32_t color, double alpha) {
    beginGradientFill({.stops = {{color, alpha}}});
}

void Drawing::beginGradientFill(Gradient gradient) {
    // The old figure must be closed while `fill_` still points at its coat.
    endFill();
    fill_ = coats_.size();
    coats_.push_back({std::move(gradient), std::nullopt, {{Step::Kind::Move, {pen_}}}});
    contourStart_ = pen_;
    // An outline lies on top of its fill, so a line that is under way goes on in a later coat.
    if (line_) {
        coats_.push_back({coats_[*line_].color, coats_[*line_].thickness});
        beginLine();
    }
}

void Drawing::endFill() {
    if (fill_ && pen_ != contourStart_) lineTo(contourStart_);
    fill_.reset();
}

void Drawing::lineStyle(double thickness, uint32_t color, double alpha) {
    line_.reset();
    if (isNaN(thickness)) return;
    coats_.push_back({{.stops = {{color, alpha}}}, std::clamp(thickness, 0.0, kThickest)});
    beginLine();
}

// Expects the line's coat to have just been pushed, and starts it at the pen.
void Drawing::beginLine() {
    line_ = coats_.size() - 1;
    coats_.back().steps.push_back({Step::Kind::Move, {pen_}});
}

void Drawing::moveTo(Point to) {
    add({Step::Kind::Move, {to}});
    // Taken from the pen, not from `to`, since `add` may have clamped the position.
    contourStart_ = pen_;
}

void Drawing::lineTo(Point to) {
    add({Step::Kind::Line, {to}});
}

void Drawing::curveTo(Point control, Point to) {
    // A quadratic curve is a cubic one whose control points lie two thirds of the way to the
    // single control. From (0, 0) by (30, 60) to (60, 0) they are (20, 40) and (40, 40).
    cubicCurveTo(pen_.towards(control, 2.0 / 3), to.towards(control, 2.0 / 3), to);
}

void Drawing::cubicCurveTo(Point control1, Point control2, Point to) {
    add({Step::Kind::Curve, {to, control1, control2}});
}

void Drawing::drawRect(const Rect& rect) {
    const auto corners = rect.corners();
    // Starting at the last corner lets one line per corner close the outline.
    moveTo(corners.back());
    for (const Point corner : corners) lineTo(corner);
}

void Drawing::drawCircle(Point center, double radius) {
    Point from{radius, 0};
    moveTo(center + from);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The radius turned by a quarter, (r, 0) to (0, r), so the fourth arc ends where the first
        // began. For radius 10 the first arc's controls are (10, 5.52) and (5.52, 10) from the
        // centre.
        const Point to{-from.y, from.x};
        cubicCurveTo(center + from + to * kQuarterArc, center + to + from * kQuarterArc, center + to);
        from = to;
    }
}

// All points are checked before anything is stored, which is what leaves the drawing intact when a
// step throws. With neither fill nor line open, the step only moves the pen.
void Drawing::add(Step step) {
    for (Point& point : step.points) {
        if (!std::isfinite(point.x + point.y)) fail("cannot draw to ({}, {})", point.x, point.y);
        point = {std::clamp(point.x, -kFarthest, kFarthest), std::clamp(point.y, -kFarthest, kFarthest)};
    }
    if (fill_) coats_[*fill_].steps.push_back(step);
    if (line_) coats_[*line_].steps.push_back(step);
    pen_ = step.points[0];
}

void Drawing::trace(cairo_t* context, const Coat& coat) {
    cairo_new_path(context);
    for (const auto& [kind, p] : coat.steps) {
        switch (kind) {
            case Step::Kind::Move: cairo_move_to(context, p[0].x, p[0].y); break;
            case Step::Kind::Line: cairo_line_to(context, p[0].x, p[0].y); break;
            case Step::Kind::Curve:
                cairo_curve_to(context, p[1].x, p[1].y, p[2].x, p[2].y, p[0].x, p[0].y);
                break;
        }
    }
}

Rect Drawing::bounds() const {
    // The picture only lends Cairo a context; path extents do not depend on its size.
    const auto scratch = make<Picture>(1, 1);
    const CairoCanvas canvas(*scratch);
    std::optional<Rect> all;
    for (const Coat& coat : coats_) {
        if (std::ranges::all_of(coat.steps, [](const Step& step) { return step.kind == Step::Kind::Move; }))
            continue;
        trace(canvas.context(), coat);
        double left = 0, top = 0, right = 0, bottom = 0;
        cairo_path_extents(canvas.context(), &left, &top, &right, &bottom);
        // Half a line lies on either side of its path: thickness 10 adds 5 all round, a fill adds
        // nothing.
        const double margin = coat.thickness.value_or(0) / 2;
        const Rect extent = Rect::fromEdges(left, top, right, bottom).inflated(margin, margin);
        all = all ? all->united(extent) : extent;
    }
    return all.value_or(Rect{});
}

void Drawing::paint(Picture& picture, const Matrix& matrix) const {
    if (picture.isDisposed()) return;
    CairoCanvas canvas(picture);
    if (!canvas.transform(matrix)) return;

    cairo_t* const context = canvas.context();
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    for (const Coat& coat : coats_) {
        setSource(canvas, coat.color);
        trace(context, coat);
        coat.thickness ? stroke(context, *coat.thickness) : cairo_fill(context);
    }
}

Ref<Picture> Drawing::toPicture(int width, int height, const Matrix& matrix) const {
    const auto picture = make<Picture>(width, height);
    paint(*picture, matrix);
    return picture;
}

}  // namespace quorin
