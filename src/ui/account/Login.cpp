#include "ui/account/Login.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {

Ref<Login> Login::instance;

Ref<Login> Login::getInstance() {
    return Util::managedInstance(instance);
}

void Login::dispose() {
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

void Login::show(bool, const Function& showFinRet) {
    notBuilt("Login::show");
    if (showFinRet) showFinRet();
}

void Login::showAfterFailure() {
    notBuilt("Login::showAfterFailure");
}

}  // namespace quorin
