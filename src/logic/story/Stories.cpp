#include "logic/story/StoryLogic.h"
#include "runtime/Guard.h"

// Stories by id and by array, through the story plugin's entries of the shared function table.

namespace quorin {

void StoryLogic::getLoadArr(const Value&, const Function&, const Value&) {
    notBuilt("StoryLogic::getLoadArr");
}

void StoryLogic::showStoryId(std::string_view, const Function&, const Value&, bool) {
    notBuilt("StoryLogic::showStoryId");
}

bool StoryLogic::storyIsPlaying(std::string_view) const {
    notBuilt("StoryLogic::storyIsPlaying");
    return false;
}

Value StoryLogic::init(const Value&, const Value&) {
    notBuilt("StoryLogic::init");
    return {};
}

bool StoryLogic::start(const Value&, const Function&, const Value&, bool) {
    notBuilt("StoryLogic::start");
    return false;
}

void StoryLogic::storyDispose(const Value&) {
    notBuilt("StoryLogic::storyDispose");
}

bool StoryLogic::checkIsFin() const {
    notBuilt("StoryLogic::checkIsFin");
    return true;
}

void StoryLogic::disposeAll() {
    notBuilt("StoryLogic::disposeAll");
}

}  // namespace quorin
