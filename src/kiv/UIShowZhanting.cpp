#include "kiv/UIShowZhanting.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowZhanting> UIShowZhanting::instance;

Ref<UIShowZhanting> UIShowZhanting::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowZhanting::show() {
    notBuilt("UIShowZhanting::show");
    return {};
}

}  // namespace quorin
