/*
 * Hands out one shared dispatch screen; show reports to notBuilt and returns an empty value.
 */
#include "kiv/UIPaiqian.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIPaiqian> UIPaiqian::instance;

Ref<UIPaiqian> UIPaiqian::getInstance() {
    return Util::managedInstance(instance);
}

Value UIPaiqian::show() {
    notBuilt("UIPaiqian::show");
    return {};
}

}  // namespace quorin
