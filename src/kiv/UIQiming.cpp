#include "kiv/UIQiming.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIQiming> UIQiming::instance;

Ref<UIQiming> UIQiming::getInstance() {
    return Util::managedInstance(instance);
}

Value UIQiming::show(const Function&, const Value&) {
    notBuilt("UIQiming::show");
    return {};
}

}  // namespace quorin
