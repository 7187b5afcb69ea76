#include "logic/stage/CycleFightLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<CycleFightLogic> CycleFightLogic::instance;

Ref<CycleFightLogic> CycleFightLogic::getInstance() {
    if (!instance) instance = make<CycleFightLogic>();
    return instance;
}

void CycleFightLogic::start() {
    notBuilt("CycleFightLogic::start");
}

}  // namespace quorin
