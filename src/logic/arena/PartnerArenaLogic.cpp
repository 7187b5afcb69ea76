#include "logic/arena/PartnerArenaLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<PartnerArenaLogic> PartnerArenaLogic::instance;

Ref<PartnerArenaLogic> PartnerArenaLogic::getInstance() {
    if (!instance) instance = make<PartnerArenaLogic>();
    return instance;
}

void PartnerArenaLogic::construct() {
    notBuilt("PartnerArenaLogic::construct");
}

}  // namespace quorin
