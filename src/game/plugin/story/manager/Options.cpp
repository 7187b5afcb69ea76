#include "game/plugin/story/manager/StoryManager.h"
#include "runtime/Guard.h"

// Option lists opened by story rows, and the jumps that their choices make.

namespace quorin {

void StoryManager::gotoID(const Value&, const MaybeText&) {
    notBuilt("StoryManager::gotoID");
}

void StoryManager::showSelect() {
    notBuilt("StoryManager::showSelect");
}

void StoryManager::selectRet(const Value&) {
    notBuilt("StoryManager::selectRet");
}

void StoryManager::selectNextCG() {
    notBuilt("StoryManager::selectNextCG");
}

void StoryManager::storyUnHoldListener(const Value&) {
    notBuilt("StoryManager::storyUnHoldListener");
}

void StoryManager::closeContinueSelect() {
    notBuilt("StoryManager::closeContinueSelect");
}

void StoryManager::largeTalkRet() {
    notBuilt("StoryManager::largeTalkRet");
}

}  // namespace quorin
