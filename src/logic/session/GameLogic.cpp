#include "logic/session/GameLogic.h"

#include "platform/net/Http.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<GameLogic> GameLogic::instance;

Ref<GameLogic> GameLogic::getInstance() {
    if (!instance) instance = make<GameLogic>();
    return instance;
}

void GameLogic::start() {
    notBuilt("GameLogic::start");
}

void GameLogic::dispose() {
    Object::dispose();
}

}  // namespace quorin
