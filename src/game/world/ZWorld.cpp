#include "game/world/ZWorld.h"

#include "runtime/Guard.h"

namespace quorin {

Point ZWorld::getWorldPosition(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::getWorldPosition");
    return {};
}

void ZWorld::cameraMoveToP(double, double, double, double, double) {
    notBuilt("ZWorld::cameraMoveToP");
}

void ZWorld::modityAroundSound(double, bool) {
    notBuilt("ZWorld::modityAroundSound");
}

Value ZWorld::getPOScale(const Value&, double) const {
    notBuilt("ZWorld::getPOScale");
    return nullptr;
}

void ZWorld::setPOScale(const Value&, double, const Value&) {
    notBuilt("ZWorld::setPOScale");
}

Value ZWorld::addLight(const Ref<DisplayObject>&, const Ref<Sprite>&, const Ref<DisplayObject>&, bool) {
    notBuilt("ZWorld::addLight");
    return nullptr;
}

Ref<DisplayObject> ZWorld::getLightByName(std::string_view) const {
    notBuilt("ZWorld::getLightByName");
    return nullptr;
}

void ZWorld::removeLightShadow(const Value&) {
    notBuilt("ZWorld::removeLightShadow");
}

void ZWorld::flushShadowPosition() {
    notBuilt("ZWorld::flushShadowPosition");
}

void ZWorld::addPerson(const Ref<BasicPerson>&, int, bool) {
    notBuilt("ZWorld::addPerson");
}

void ZWorld::addProp(const Ref<ZGameSprite>&) {
    notBuilt("ZWorld::addProp");
}

void ZWorld::flushDepth(double) {
    notBuilt("ZWorld::flushDepth");
}

Ref<DisplayObject> ZWorld::getChildByGameSpriteName(std::string_view) const {
    notBuilt("ZWorld::getChildByGameSpriteName");
    return nullptr;
}

void ZWorld::flushShadows(double) {
    notBuilt("ZWorld::flushShadows");
}

void ZWorld::flushCamera() {
    notBuilt("ZWorld::flushCamera");
}

double ZWorld::getCameraLeft() const {
    notBuilt("ZWorld::getCameraLeft");
    return 0;
}

double ZWorld::getCameraRight() const {
    notBuilt("ZWorld::getCameraRight");
    return 0;
}

bool ZWorld::getIsMainFollow(const Ref<DisplayObject>&) const {
    notBuilt("ZWorld::getIsMainFollow");
    return false;
}

void ZWorld::showEffectText(std::string_view, double, double, uint32_t, double, bool) {
    notBuilt("ZWorld::showEffectText");
}

void ZWorld::showEffectTextByDisplay(const Ref<DisplayObject>&, int, int) {
    notBuilt("ZWorld::showEffectTextByDisplay");
}

bool ZWorld::modifyAroundSoundObj(const Value&) {
    notBuilt("ZWorld::modifyAroundSoundObj");
    return false;
}

void ZWorld::addTouchDisplay(const Ref<DisplayObject>&, const Function&) {
    notBuilt("ZWorld::addTouchDisplay");
}

void ZWorld::removeTouchDisplay(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::removeTouchDisplay");
}

void ZWorld::touchDisplayFun(const Ref<DisplayObject>&) {
    notBuilt("ZWorld::touchDisplayFun");
}

void ZWorld::checkIco(const Value&, double) {
    notBuilt("ZWorld::checkIco");
}

}  // namespace quorin
