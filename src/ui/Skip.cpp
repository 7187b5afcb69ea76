/*
 * Keeps the one shared instance of the button and the static visibility flag, which can be set
 * before any instance exists.
 */
#include "ui/Skip.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<Skip> Skip::instance;

Ref<Skip> Skip::getInstance() {
    return Util::managedInstance(instance);
}

void Skip::setIsShow(bool isShow) {
    isShow_ = isShow;
    if (instance) notBuilt("Skip::setIsShow");
}

void Skip::show(const Function&) {
    notBuilt("Skip::show");
}

void Skip::hidden() {
    notBuilt("Skip::hidden");
}

}  // namespace quorin
