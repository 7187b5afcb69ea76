#include "game/plugin/story/manager/StoryManager.h"
#include "runtime/Guard.h"

// One pass over one story row: whether it runs, its delay, and the order of its effects.

namespace quorin {

void StoryManager::execData(const Value&, int) {
    notBuilt("StoryManager::execData");
}

}  // namespace quorin
