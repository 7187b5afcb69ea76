/*
 * Registers the default fighter with the runtime, so that it can be created and its methods and
 * fields reached by name, and handles the two ends of its life.
 */
#include "game/hero/persons/RMBasicPerson.h"

#include "game/combat/PowerLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

namespace {

using C = RMBasicPerson;

const auto kClass = defineClass<C, BasicPerson>("com.velkor.quorin.game.hero.persons.RMBasicPerson")
                        .factory([](const Value& libObj, std::string_view mcName, const Value& initObj) {
                            // A fighter made by the registry has scale 1 and both flags false; its
                            // library object, clip name and initial values come from the caller.
                            return make<C>(libObj, mcName, 1, false, false, initObj);
                        })
                        .method("hitLogic", &C::hitLogic, {{}, {}, {}, {}, false, 0, false})
                        .method("playDUE", &C::playDUE)
                        .method("bindCheck", &C::bindCheck)
                        .method("past", &C::past)
                        .method("cancelPast", &C::cancelPast, {true})
                        .method("onTouchFloor", &C::onTouchFloor)
                        .method("frameComplete", &C::frameComplete)
                        .method("key_a", &C::key_a)
                        .method("wuqiGhostStart", &C::wuqiGhostStart)
                        .method("wuqiGhostStop", &C::wuqiGhostStop)
                        .method("dispose", &C::dispose)
                        .field("pHitTime", &C::pHitTime)
                        .field("pHitGs", &C::pHitGs)
                        .field("parentHitTime", &C::parentHitTime)
                        .field("wuqiGhostTime", &C::wuqiGhostTime);

}  // namespace

void RMBasicPerson::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                              bool isInSkeleton, const Value& initObj) {
    BasicPerson::construct(libObj, mcName, scale, delayInit, isInSkeleton, initObj);
    // Set after the base has run, so that this name stands whatever the base may put there.
    cn = kClassName;
    // Outside the debug area no per-frame listener is added, so the weapon keeps its colours.
    if (isDebugArea) addEventListener(EVENT_ENTER_FRAME, bind(&C::enterFrameBigSwordHandle));
    pl = make<PowerLogic>(Ref<ZGameSprite>(this));
}

void RMBasicPerson::dispose() {
    // A second call ends here, before the base could be disposed of twice.
    if (isDispose()) return;
    hitTimeCatch.clear();
    pFYCatch.clear();
    pHitGs = nullptr;
    // The interval calls back into this fighter, so it is cleared before the base is torn down.
    guard("RMBasicPersonDisposeErr:", [&] { wuqiGhostStop(); });
    BasicPerson::dispose();
}

}  // namespace quorin
