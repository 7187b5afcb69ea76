#include "kiv/Handbook2.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<Handbook2> Handbook2::instance;

Ref<Handbook2> Handbook2::getInstance() {
    return Util::managedInstance(instance);
}

Value Handbook2::show() {
    notBuilt("Handbook2::show");
    return {};
}

}  // namespace quorin
