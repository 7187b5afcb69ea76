#pragma once

#include "runtime/Event.h"

namespace quorin {

/// Runs the stories.
class StoryLogic : public EventDispatcher {
public:
    static Ref<StoryLogic> instance;
    static Ref<StoryLogic> getInstance();

    bool checkIsHold() const;

    static constexpr Key EVENT_HOLD_MODIFY = "EVENT_HOLD_MODIFY";
    /// The mission that started the running story.
    Value startMO;

    static void getLoadArr(const Value& arr, const Function& retFun, const Value& argas = {});
};

}  // namespace quorin
