#include "kiv/UITips.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UITips> UITips::instance;

Ref<UITips> UITips::getInstance() {
    return Util::managedInstance(instance);
}

Value UITips::show(const Value&, int, const Function&) {
    notBuilt("UITips::show");
    return {};
}

}  // namespace quorin
