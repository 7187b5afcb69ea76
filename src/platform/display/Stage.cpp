#include "platform/display/Stage.h"

#include "platform/display/NativeStage.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

/// The angle that the width of the stage takes up, in radians.
constexpr double kFieldOfView = 1;

const auto kClass = defineClass<Stage, Sprite>("display.Stage")
                        .property("stageWidth", &Stage::stageWidth)
                        .property("stageHeight", &Stage::stageHeight);

double wholeSize(double size) {
    return std::max(toInt(size), 1);
}

}  // namespace

void Stage::construct(double width, double height) {
    setArea(width, height);
}

void Stage::setArea(double width, double height) {
    area_ = {0, 0, wholeSize(width), wholeSize(height)};
}

Ref<DisplayObject> Stage::hitTest(Point local) {
    if (!area_.contains(local) || !acceptsHitAt(local)) return nullptr;

    auto hit = Sprite::hitTest(local);
    return hit ? hit : this;
}

Vector3 Stage::cameraFor(const DisplayObject& display) {
    const auto own = display.stage();
    const Rect area = own ? own->area() : NativeStage::instance()->area();
    return {area.width / 2, area.height / 2, -area.width / (2 * std::tan(kFieldOfView / 2))};
}

}  // namespace quorin
