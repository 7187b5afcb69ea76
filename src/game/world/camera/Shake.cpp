#include "game/world/ZWorld.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("shake", &C::shake, {{}, 1, 0, kNaN, 0})
                          .method("currShakeNum", &C::currShakeNum)
                          .method("currShakePowerNum", &C::currShakePowerNum)
                          .method("shakeScale", &C::shakeScale, {{}, 200})
                          .method("fallHit", &C::fallHit, {nullptr, 4})
                          .field("noShake", &C::noShake);

}  // namespace

void ZWorld::shake(double, double, double, double, int) {
    notBuilt("ZWorld::shake");
}

int ZWorld::currShakeNum() const {
    notBuilt("ZWorld::currShakeNum");
    return 0;
}

double ZWorld::currShakePowerNum() const {
    notBuilt("ZWorld::currShakePowerNum");
    return 0;
}

void ZWorld::shakeScale(double, double) {
    notBuilt("ZWorld::shakeScale");
}

void ZWorld::fallHit(const Ref<ZGameSprite>&, int) {
    notBuilt("ZWorld::fallHit");
}

}  // namespace quorin
