#include "game/world/FireEffectLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void FireEffectLogic::construct(const Ref<ZGameSprite>&, double timeScale) {
    notBuilt("FireEffectLogic::construct");
    timeScale_ = timeScale;
}

void FireEffectLogic::start() {
    notBuilt("FireEffectLogic::start");
}

void FireEffectLogic::stop() {
    notBuilt("FireEffectLogic::stop");
}

void FireEffectLogic::dispose() {
    notBuilt("FireEffectLogic::dispose");
    Object::dispose();
}

}  // namespace quorin
