#include "kiv/UIShowPropTip.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowPropTip> UIShowPropTip::instance;

Ref<UIShowPropTip> UIShowPropTip::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowPropTip::show(const Value&) {
    notBuilt("UIShowPropTip::show");
    return {};
}

}  // namespace quorin
