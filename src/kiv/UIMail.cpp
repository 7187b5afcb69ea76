/*
 * Hands out one shared mail screen through the managed-instance helper; its calls report to
 * notBuilt and return an empty value or false.
 */
#include "kiv/UIMail.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIMail> UIMail::instance;

Ref<UIMail> UIMail::getInstance() {
    return Util::managedInstance(instance);
}

Value UIMail::show(const Value&) {
    notBuilt("UIMail::show");
    return {};
}

void UIMail::flush() {
    notBuilt("UIMail::flush");
}

bool UIMail::checkIsNew() {
    notBuilt("UIMail::checkIsNew");
    return false;
}

}  // namespace quorin
