#include "game/talk/Skip.h"

#include "runtime/Guard.h"
#include "tooles/util/Instances.h"

namespace quorin {
namespace {

bool isShown = true;

}  // namespace

Ref<Skip> Skip::instance;

Ref<Skip> Skip::getInstance() {
    return Util::managedInstance(instance);
}

void Skip::dispose() {
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

bool Skip::isShow() {
    return isShown;
}

void Skip::setIsShow(bool isShow) {
    isShown = isShow;
    notBuilt("Skip::setIsShow");
}

void Skip::show(const Function&) {
    notBuilt("Skip::show");
}

void Skip::hidden() {
    notBuilt("Skip::hidden");
}

}  // namespace quorin
