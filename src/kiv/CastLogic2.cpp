#include "kiv/CastLogic2.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<CastLogic2> CastLogic2::instance;

Ref<CastLogic2> CastLogic2::getInstance() {
    return Util::managedInstance(instance);
}

Value CastLogic2::start(const Value&, const Function&, const Value&) {
    notBuilt("CastLogic2::start");
    return {};
}

}  // namespace quorin
