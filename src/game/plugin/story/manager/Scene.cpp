#include "game/plugin/story/manager/StoryManager.h"
#include "runtime/Guard.h"

// Scene, camera, animation, video, sound and effect rows.

namespace quorin {

bool StoryManager::execTypeRow(RowPass&) {
    notBuilt("StoryManager::execTypeRow");
    return false;
}

void StoryManager::execEffectRow(RowPass&) {
    notBuilt("StoryManager::execEffectRow");
}

void StoryManager::loadAnimationRet(const Value&, const Value&) {
    notBuilt("StoryManager::loadAnimationRet");
}

}  // namespace quorin
