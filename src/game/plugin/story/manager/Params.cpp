#include "game/plugin/story/manager/StoryManager.h"
#include "runtime/Guard.h"

// The game-wide parameter keys of story rows, in the order in which they apply.

namespace quorin {

bool StoryManager::applyGameParams(RowPass&) {
    notBuilt("StoryManager::applyGameParams");
    return false;
}

}  // namespace quorin
