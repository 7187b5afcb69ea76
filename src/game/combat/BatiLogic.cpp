#include "game/combat/BatiLogic.h"

#include "runtime/Guard.h"

namespace quorin {

void BatiLogic::construct(const Ref<ZGameSprite>&) {
    notBuilt("BatiLogic::construct");
}

void BatiLogic::modifyNum(double) {
    notBuilt("BatiLogic::modifyNum");
}

void BatiLogic::stop(double) {
    notBuilt("BatiLogic::stop");
}

void BatiLogic::startRecover() {
    notBuilt("BatiLogic::startRecover");
}

void BatiLogic::setForce(bool isBroken) {
    notBuilt("BatiLogic::setForce");
    force_ = isBroken;
}

}  // namespace quorin
