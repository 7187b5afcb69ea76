#include "kiv/UISetup.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UISetup> UISetup::instance;

Ref<UISetup> UISetup::getInstance() {
    return Util::managedInstance(instance);
}

Value UISetup::show() {
    notBuilt("UISetup::show");
    return {};
}

}  // namespace quorin
