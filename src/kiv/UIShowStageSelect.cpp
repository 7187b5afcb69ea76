#include "kiv/UIShowStageSelect.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<UIShowStageSelect> UIShowStageSelect::instance;

Ref<UIShowStageSelect> UIShowStageSelect::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowStageSelect::show(const MaybeText&) {
    notBuilt("UIShowStageSelect::show");
    return {};
}

}  // namespace quorin
