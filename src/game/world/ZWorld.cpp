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

}  // namespace quorin
