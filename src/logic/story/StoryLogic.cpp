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

}  // namespace quorin
