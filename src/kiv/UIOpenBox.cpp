#include "kiv/UIOpenBox.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIOpenBox> UIOpenBox::instance;

Ref<UIOpenBox> UIOpenBox::getInstance() {
    return Util::managedInstance(instance);
}

void UIOpenBox::show(const Value&, int, const Value&, const Value&) {
    notBuilt("UIOpenBox::show");
}

}  // namespace quorin
