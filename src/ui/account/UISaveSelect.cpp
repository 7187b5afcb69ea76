#include "ui/account/UISaveSelect.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UISaveSelect> UISaveSelect::instance;

Ref<UISaveSelect> UISaveSelect::getInstance() {
    return Util::managedInstance(instance);
}

void UISaveSelect::dispose() {
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

void UISaveSelect::show(const Value&) {
    notBuilt("UISaveSelect::show");
}

}  // namespace quorin
