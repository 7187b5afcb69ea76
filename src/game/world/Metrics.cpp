#include "game/world/ZWorld.h"

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("getStageRect", &C::getStageRect)
                          .method("formatPower", &C::formatPower)
                          .method("getWorldPosition", &C::getWorldPosition)
                          .field("line1", &C::line1)
                          .field("line2", &C::line2)
                          .field("line", &C::line)
                          .field("stageHeight", &C::stageHeight)
                          .field("floorWidth", &C::floorWidth)
                          .field("positionBgX", &C::positionBgX)
                          .field("gravity", &C::gravity)
                          .field("force", &C::force)
                          .field("powerScale", &C::powerScale)
                          .field("randMathNum", &C::randMathNum)
                          .field("MIN_JUMP_FIRE", &C::MIN_JUMP_FIRE)
                          .field("minCameraScale", &C::minCameraScale)
                          .field("leftBorder", &C::leftBorder)
                          .field("rightBorder", &C::rightBorder)
                          .field("isCheckLeftBorder", &C::isCheckLeftBorder)
                          .field("isCheckRightBorder", &C::isCheckRightBorder)
                          .property("width", &C::width, &C::setWidth)
                          .property("height", &C::height, &C::setHeight)
                          .property("bgScale", &C::bgScale)
                          .property("stageUp", &C::stageUp)
                          .property("backgroundHeight", &C::backgroundHeight)
                          .property("backgroundWidth", &C::backgroundWidth)
                          .property("contentWidth", &C::contentWidth)
                          .property("contentHeight", &C::contentHeight)
                          .property("floor", &C::floor, &C::setFloor)
                          .property("floorHeight", &C::floorHeight, &C::setFloorHeight)
                          .property("floorBottom", &C::floorBottom);

}  // namespace

void ZWorld::setWidth(double) {
    notBuilt("ZWorld::setWidth");
}

void ZWorld::setHeight(double) {
    notBuilt("ZWorld::setHeight");
}

Rect ZWorld::getStageRect() {
    notBuilt("ZWorld::getStageRect");
    return {};
}

double ZWorld::formatPower(double) const {
    notBuilt("ZWorld::formatPower");
    return 0;
}

Point ZWorld::getWorldPosition(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::getWorldPosition");
    return {};
}

}  // namespace quorin
