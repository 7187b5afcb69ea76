#include "logic/story/StoryLogic.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<StoryLogic> StoryLogic::instance;

Ref<StoryLogic> StoryLogic::getInstance() {
    if (!instance) instance = make<StoryLogic>();
    return instance;
}

bool StoryLogic::checkIsHold() const {
    notBuilt("StoryLogic::checkIsHold");
    return {};
}

void StoryLogic::getLoadArr(const Value&, const Function&, const Value&) {
    notBuilt("StoryLogic::getLoadArr");
}

}  // namespace quorin
