#include "game/combat/ZMoveLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ZMoveLogic::setXp(double) {
    notBuilt("ZMoveLogic::setXp");
}

void ZMoveLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("ZMoveLogic::construct");
}

double ZMoveLogic::yp() const {
    notBuilt("ZMoveLogic::yp");
    return 0;
}

void ZMoveLogic::stopMove() {
    notBuilt("ZMoveLogic::stopMove");
}

}  // namespace quorin
