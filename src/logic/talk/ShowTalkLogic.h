#pragma once

#include "runtime/Event.h"

namespace quorin {

/// Runs the talks with NPCs.
class ShowTalkLogic : public EventDispatcher {
public:
    static Ref<ShowTalkLogic> instance;
    static Ref<ShowTalkLogic> getInstance();

    static constexpr Key EVENT_TALK_START = "EVENT_TALK_START";
    static constexpr Key EVENT_TALK_END = "EVENT_TALK_END";
    bool isTalking = false;
    /// Starts the story of that id.
    void gotoStoryID(std::string_view id);
};

}  // namespace quorin
