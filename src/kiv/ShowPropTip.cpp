#include "kiv/ShowPropTip.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<ShowPropTip> ShowPropTip::instance;

Ref<ShowPropTip> ShowPropTip::getInstance() {
    return Util::managedInstance(instance);
}

Value ShowPropTip::show(const Value&, const Value&, const Function&) {
    notBuilt("ShowPropTip::show");
    return {};
}

}  // namespace quorin
