/*
 * Replays a drawing list through a pen, so that one walk serves two targets, a shape to be shown
 * and a marker drawing. The walk tells the entries apart and counts the coordinates, while the pen
 * knows how its target draws them. Both pens offer the same four calls, which the templates use by
 * name. A fill applies to the paths that follow it until "ef", so the order of the list matters.
 */
#include "tooles/util/Drawings.h"

#include <algorithm>
#include <array>

#include "movie/display/ZShap.h"
#include "platform/picture/Drawing.h"

namespace quorin::Util {
namespace {

enum PathCode { kMove = 1, kLine = 2, kCurve = 3, kCubicCurve = 6 };

constexpr uint32_t kMarkerLine = 0x00FFFF;
constexpr uint32_t kMarkerFill = 0x0000FF;
constexpr double kMarkerAlpha = 0.2;

/// The points of one step, in the order of the data: the control points, then the end.
using StepPoints = std::array<Point, 3>;

struct ShapePen {
    void plainFill(const Value& fill) { shape.beginFill(fill["color"].toUint(), fill["alpha"].numberOr(1)); }
    void gradientFill(const Value& fill) {
        const Value alphas = fill["alphas"];
        shape.beginFill(fill["colors"][0].toUint(), alphas.size() > 0 ? alphas[0].toNumber() : 1);
    }
    void endFill() { shape.endFill(); }
    void step(int code, const StepPoints& p) {
        if (code == kMove) shape.moveTo(p[0].x, p[0].y);
        if (code == kLine) shape.lineTo(p[0].x, p[0].y);
        if (code == kCurve) shape.curveTo(p[0].x, p[0].y, p[1].x, p[1].y);
        if (code == kCubicCurve) shape.cubicCurveTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    }

    Shape& shape;
};

struct MarkerPen {
    // The fill's own colour and alpha are ignored, so an area that is transparent on the screen is
    // still filled here.
    void plainFill(const Value&) {
        drawing.lineStyle(1, kMarkerLine);
        drawing.beginFill(kMarkerFill, kMarkerAlpha);
    }
    void gradientFill(const Value& fill) { drawing.beginGradientFill(Gradient::fromRecord(fill)); }
    void endFill() { drawing.endFill(); }
    void step(int code, const StepPoints& p) {
        if (code == kMove) drawing.moveTo(p[0]);
        if (code == kLine) drawing.lineTo(p[0]);
        if (code == kCurve) drawing.curveTo(p[0], p[1]);
        if (code == kCubicCurve) drawing.cubicCurveTo(p[0], p[1], p[2]);
    }

    Drawing& drawing;
};

int pointCount(int code) {
    if (code == kMove || code == kLine) return 1;
    if (code == kCurve) return 2;
    return code == kCubicCurve ? 3 : 0;
}

/// A step of an unknown kind, or one whose coordinates are missing, draws nothing and uses up no data.
template <class Pen>
void replayPath(const Value& path, Pen& pen) {
    const Value data = path["data"];
    if (!data.isList()) return;

    const auto isFinite = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    int next = 0;
    // `next` is the index of the first unread number. For the commands 1 and 3 the move takes
    // data[0] and data[1], then the curve takes data[2] to data[5].
    for (const Value& command : path["commands"].items()) {
        const int count = pointCount(command.toInt());
        StepPoints points;
        for (int i = 0; i < count; ++i) {
            points[i] = {data[next + 2 * i].toNumber(), data[next + 2 * i + 1].toNumber()};
        }
        // All three points are tested, even those the step leaves unset, so a default Point has to
        // be finite. A skipped step doesn't move `next`: with two numbers left a curve is passed
        // over, and a line after it still uses them.
        if (!std::ranges::all_of(points, isFinite)) continue;
        pen.step(command.toInt(), points);
        next += 2 * count;
    }
}

// The pen comes by value but holds a reference, so its calls reach the caller's target.
template <class Pen>
void replay(const Value& igd, Pen pen) {
    for (const Value& entry : igd.items()) {
        if (entry.view() == "ef") {
            pen.endFill();
        } else if (entry.opt("colors").isPresent()) {
            pen.gradientFill(entry);
        } else if (entry.opt("color").isPresent()) {
            pen.plainFill(entry);
        } else if (entry.opt("commands").isPresent()) {
            replayPath(entry, pen);
        }
    }
}

}  // namespace

Ref<ZShap> getDrawCanvas(const Value& igd, Ref<ZShap> shape) {
    if (!shape) shape = make<ZShap>();
    replay(igd, ShapePen{*shape});
    return shape;
}

void draw(const Value& igd, Drawing& drawing) {
    drawing.clear();
    replay(igd, MarkerPen{drawing});
}

}  // namespace quorin::Util
