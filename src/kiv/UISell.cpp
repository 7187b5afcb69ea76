/*
 * Keeps one shared UISell in a static reference and hands it out through Util::managedInstance.
 */
#include "kiv/UISell.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UISell> UISell::instance;

Ref<UISell> UISell::getInstance() {
    return Util::managedInstance(instance);
}

Value UISell::show() {
    notBuilt("UISell::show");
    return {};
}

}  // namespace quorin
