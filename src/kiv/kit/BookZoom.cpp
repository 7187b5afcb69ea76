#include "kiv/kit/BookZoom.h"

#include <cmath>

#include "game/ui/ZUI.h"
#include "platform/tween/Tween.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::kit {
namespace {

constexpr double kZoomSeconds = 1;
/// Below the text, the page number; above it, a margin.
constexpr double kBelowText = 52;
constexpr double kAboveText = 26;

}  // namespace

Ref<Tween> zoomOnFaces(const Ref<ZUI>& layout, const Ref<DisplayObject>& left, const Rect& a,
                       const Ref<DisplayObject>& right, Point bottomRight) {
    const Point first = left->localToGlobal({a.x, a.y});
    const Point last = right->localToGlobal({bottomRight.x, bottomRight.y + kBelowText});
    double scale = Util::stageW / (last.x - first.x);
    if (Util::stageH < (last.y - first.y) * scale) scale = Util::stageH / (last.y - first.y);

    layout->setScale(scale);
    const double top = left->localToGlobal({a.x, a.y - kAboveText}).y;
    const double x = std::floor((Util::stageW - layout->width() * scale) / 2);
    layout->setScale(1);
    layout->setPosition(0, 0);
    return Tween::to(Value(layout), kZoomSeconds,
                     {{"scaleX", scale}, {"scaleY", scale}, {"x", x}, {"y", -top}},
                     {.transition = "easeOut"});
}

Ref<Tween> zoomBack(const Ref<ZUI>& layout) {
    return Tween::to(Value(layout), kZoomSeconds, {{"scaleX", 1}, {"scaleY", 1}, {"x", 0}, {"y", 0}},
                     {.transition = "easeOut"});
}

}  // namespace quorin::kit
