#include "kiv/UIShowBag2.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowBag2> UIShowBag2::instance;

Ref<UIShowBag2> UIShowBag2::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowBag2::show(const Function&, const Value&) {
    notBuilt("UIShowBag2::show");
    return {};
}

}  // namespace quorin
