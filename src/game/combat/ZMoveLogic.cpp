#include "game/combat/ZMoveLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void ZMoveLogic::setXp(double) {
    notBuilt("ZMoveLogic::setXp");
}

}  // namespace quorin
