#include "kiv/UIDirSelect.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIDirSelect> UIDirSelect::instance;

Ref<UIDirSelect> UIDirSelect::getInstance() {
    return Util::managedInstance(instance);
}

Value UIDirSelect::show() {
    notBuilt("UIDirSelect::show");
    return {};
}

}  // namespace quorin
