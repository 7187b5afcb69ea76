#include "game/effect/EffectLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<EffectLogic> EffectLogic::instance;

Ref<EffectLogic> EffectLogic::getInstance() {
    if (!instance) instance = make<EffectLogic>();
    return instance;
}

void EffectLogic::show(double) {
    notBuilt("EffectLogic::show");
}

void EffectLogic::start(const Function& startFinFun, double, int) {
    notBuilt("EffectLogic::start");
    if (startFinFun) startFinFun();
}

}  // namespace quorin
