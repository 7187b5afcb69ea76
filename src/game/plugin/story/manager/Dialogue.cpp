#include "game/plugin/story/manager/StoryManager.h"
#include "runtime/Guard.h"

// Story rows that talk: speech bubbles, the portrait dialogue box, scripts and the late keys.

namespace quorin {

void StoryManager::execContent(RowPass&) {
    notBuilt("StoryManager::execContent");
}

bool StoryManager::execScript(RowPass&) {
    notBuilt("StoryManager::execScript");
    return false;
}

void StoryManager::execLateParams(RowPass&) {
    notBuilt("StoryManager::execLateParams");
}

}  // namespace quorin
