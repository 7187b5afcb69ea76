/*
 * Hands out the one shared session driver and, on disposal, gives up that shared reference before
 * the event dispatcher's own teardown runs.
 */
#include "logic/session/GameConnect.h"

#include "runtime/Guard.h"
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

void GameConnect::start(const Ref<List>&) {
    notBuilt("GameConnect::start");
}

}  // namespace quorin
