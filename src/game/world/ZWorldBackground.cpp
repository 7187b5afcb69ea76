#include "game/world/ZWorldBackground.h"

#include "runtime/Guard.h"

namespace quorin {

void ZWorldBackground::construct(const Value&, const Value&, const Ref<ZWorld>&) {
    notBuilt("ZWorldBackground::construct");
}

void ZWorldBackground::dispose() {
    notBuilt("ZWorldBackground::dispose");
    ZSprite::dispose();
}

void ZWorldBackground::resize(double, double, double, double) {
    notBuilt("ZWorldBackground::resize");
}

void ZWorldBackground::updateCameraX(double, double) {
    notBuilt("ZWorldBackground::updateCameraX");
}

void ZWorldBackground::updateX(double) {
    notBuilt("ZWorldBackground::updateX");
}

void ZWorldBackground::updateYScale(double, double) {
    notBuilt("ZWorldBackground::updateYScale");
}

void ZWorldBackground::setShakeY(double) {
    notBuilt("ZWorldBackground::setShakeY");
}

void ZWorldBackground::stop() {
    notBuilt("ZWorldBackground::stop");
}

void ZWorldBackground::setIsLoop(bool) {
    notBuilt("ZWorldBackground::setIsLoop");
}

double ZWorldBackground::getMoveWidth() const {
    notBuilt("ZWorldBackground::getMoveWidth");
    return 0;
}

void ZWorldBackground::setMoveWidth(double) {
    notBuilt("ZWorldBackground::setMoveWidth");
}

double ZWorldBackground::getMoveHeight() const {
    notBuilt("ZWorldBackground::getMoveHeight");
    return 0;
}

void ZWorldBackground::setMoveHeight(double) {
    notBuilt("ZWorldBackground::setMoveHeight");
}

void ZWorldBackground::areaHandle(const Ref<ZClip>&, const Value&) {
    notBuilt("ZWorldBackground::areaHandle");
}

void ZWorldBackground::updateFloor(const Ref<ZClip>&) {
    notBuilt("ZWorldBackground::updateFloor");
}

void ZWorldBackground::updateObj(const Value&, const Ref<ZClip>&) {
    notBuilt("ZWorldBackground::updateObj");
}

void ZWorldBackground::advanceTime(double) {
    notBuilt("ZWorldBackground::advanceTime");
}

}  // namespace quorin
