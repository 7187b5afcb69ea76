#include "kiv/UIShowProp.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowProp> UIShowProp::instance;

Ref<UIShowProp> UIShowProp::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowProp::show(const Value&, const Value&, const Value&, const Function&, const Value&) {
    notBuilt("UIShowProp::show");
    return {};
}

}  // namespace quorin
