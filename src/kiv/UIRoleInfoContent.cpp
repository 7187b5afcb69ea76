#include "kiv/UIRoleInfoContent.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIRoleInfoContent> UIRoleInfoContent::instance;

Ref<UIRoleInfoContent> UIRoleInfoContent::getInstance() {
    return Util::managedInstance(instance);
}

void UIRoleInfoContent::show(const MaybeText&, const MaybeText&) {
    notBuilt("UIRoleInfoContent::show");
}

}  // namespace quorin
