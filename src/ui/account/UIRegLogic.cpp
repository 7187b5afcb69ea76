#include "ui/account/UIRegLogic.h"

#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"

namespace quorin {

Ref<UIRegLogic> UIRegLogic::instance;

Ref<UIRegLogic> UIRegLogic::getInstance() {
    return Util::managedInstance(instance);
}

void UIRegLogic::dispose() {
    Util::releaseInstance(instance, this);
    Object::dispose();
}

void UIRegLogic::show(const Function& registerRole) {
    notBuilt("UIRegLogic::show");
    registerRole("1", fmt::format("{}{}", Util::emptyName, Value(Random::next())));
}

}  // namespace quorin
