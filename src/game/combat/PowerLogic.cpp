#include "game/combat/PowerLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void PowerLogic::modifyPower(double) {
    notBuilt("PowerLogic::modifyPower");
}

void PowerLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("PowerLogic::construct");
}

}  // namespace quorin
