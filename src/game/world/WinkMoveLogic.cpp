#include "game/world/WinkMoveLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void WinkMoveLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("WinkMoveLogic::construct");
}

bool WinkMoveLogic::start(double, int, const Function&, int) {
    notBuilt("WinkMoveLogic::start");
    return false;
}

}  // namespace quorin
