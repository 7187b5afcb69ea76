#include "logic/service/CastLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<CastLogic> CastLogic::instance;

Ref<CastLogic> CastLogic::getInstance() {
    if (!instance) instance = make<CastLogic>();
    return instance;
}

Value CastLogic::start() {
    notBuilt("CastLogic::start");
    return {};
}

}  // namespace quorin
