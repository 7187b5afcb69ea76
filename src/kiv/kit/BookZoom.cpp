#include "kiv/kit/BookZoom.h"

#include <cmath>

#include "game/ui/ZUI.h"
#include "platform/tween/Tween.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::kit {
namespace {

constexpr double kZoomSeconds = 1;
/// Above the text, on the page, a margin.
constexpr double kAboveText = 26;

/// The scale that shows, which a clip's own scale factor would multiply by its library's.
void setShownScale(ZUI& layout, double scale) {
    layout.setScaleX(scale);
    layout.setScaleY(scale);
}

}  // namespace

Ref<Tween> zoomOnFaces(const Ref<ZUI>& layout, const Ref<DisplayObject>& left, const Rect& a,
                       const Ref<DisplayObject>& right, Point bottomRight, double belowOnStage) {
    const Point topLeft{a.x, a.y};
    // Measured from where the layout rests: a layout that fits a stage of another shape than its design
    // rests at a scale of its own, which the zoom multiplies.
    const double rest = layout->restScale();
    setShownScale(*layout, rest);
    layout->setPosition(0, 0);
    const Point first = left->localToGlobal(topLeft);
    const Point last = right->localToGlobal(bottomRight) + Point{0, belowOnStage};
    double grow = Util::stageW / (last.x - first.x);
    if (Util::stageH < (last.y - first.y) * grow) grow = Util::stageH / (last.y - first.y);
    const double scale = rest * grow;

    setShownScale(*layout, scale);
    const double top = left->localToGlobal({a.x, a.y - kAboveText}).y;
    // The layout's box, grown as much as the view, stands in the middle of the stage's width.
    const double x = std::floor((Util::stageW - layout->width() * grow) / 2);
    setShownScale(*layout, rest);
    return Tween::to(Value(layout), kZoomSeconds,
                     {{"scaleX", scale}, {"scaleY", scale}, {"x", x}, {"y", -top}},
                     {.transition = "easeOut"});
}

Ref<Tween> zoomBack(const Ref<ZUI>& layout) {
    const double rest = layout->restScale();
    return Tween::to(Value(layout), kZoomSeconds, {{"scaleX", rest}, {"scaleY", rest}, {"x", 0}, {"y", 0}},
                     {.transition = "easeOut"});
}

}  // namespace quorin::kit
