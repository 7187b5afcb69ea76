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

void ZWorld::removeLightShadow(const Value&) {
    notBuilt("ZWorld::removeLightShadow");
}

void ZWorld::flushShadowPosition() {
    notBuilt("ZWorld::flushShadowPosition");
}

}  // namespace quorin
