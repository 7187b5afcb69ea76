#include "game/plugin/story/manager/StoryManager.h"

#include "game/actor/ZGameSprite.h"
#include "runtime/Guard.h"

// What story rows do with their actor: lookup, creation, placement, walks, lanes, facing, actions and the
// actor keys.

namespace quorin {

void StoryManager::execNameRow(RowPass&) {
    notBuilt("StoryManager::execNameRow");
}

bool StoryManager::execCreateRow(RowPass&) {
    notBuilt("StoryManager::execCreateRow");
    return false;
}

void StoryManager::execActorRow(RowPass&) {
    notBuilt("StoryManager::execActorRow");
}

Ref<ZGameSprite> StoryManager::getMosterZGS(const Value&, const Value&) {
    notBuilt("StoryManager::getMosterZGS");
    return nullptr;
}

void StoryManager::loadMosterRet(const Value&, const Value&) {
    notBuilt("StoryManager::loadMosterRet");
}

}  // namespace quorin
