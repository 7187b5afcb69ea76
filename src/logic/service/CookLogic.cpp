#include "logic/service/CookLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<CookLogic> CookLogic::instance;

Ref<CookLogic> CookLogic::getInstance() {
    if (!instance) instance = make<CookLogic>();
    return instance;
}

Value CookLogic::start() {
    notBuilt("CookLogic::start");
    return {};
}

}  // namespace quorin
