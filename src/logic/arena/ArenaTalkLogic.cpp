#include "logic/arena/ArenaTalkLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<ArenaTalkLogic> ArenaTalkLogic::instance;

Ref<ArenaTalkLogic> ArenaTalkLogic::getInstance() {
    if (!instance) instance = make<ArenaTalkLogic>();
    return instance;
}

Value ArenaTalkLogic::start() {
    notBuilt("ArenaTalkLogic::start");
    return {};
}

}  // namespace quorin
