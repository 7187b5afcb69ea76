#include "logic/session/GameConnect.h"

#include "tooles/util/Instances.h"

namespace quorin {

Ref<GameConnect> GameConnect::instance;

Ref<GameConnect> GameConnect::getInstance() {
    return Util::managedInstance(instance);
}

void GameConnect::dispose() {
    Util::releaseInstance(instance, this);
    EventDispatcher::dispose();
}

}  // namespace quorin
