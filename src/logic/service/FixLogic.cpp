#include "logic/service/FixLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<FixLogic> FixLogic::instance;

Ref<FixLogic> FixLogic::getInstance() {
    if (!instance) instance = make<FixLogic>();
    return instance;
}

Value FixLogic::start() {
    notBuilt("FixLogic::start");
    return {};
}

}  // namespace quorin
