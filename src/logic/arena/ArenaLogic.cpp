#include "logic/arena/ArenaLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ArenaLogic> ArenaLogic::instance;

Ref<ArenaLogic> ArenaLogic::getInstance() {
    if (!instance) instance = make<ArenaLogic>();
    return instance;
}

Value ArenaLogic::start() {
    notBuilt("ArenaLogic::start");
    return {};
}

Value ArenaLogic::cstart() {
    notBuilt("ArenaLogic::cstart");
    return {};
}

}  // namespace quorin
