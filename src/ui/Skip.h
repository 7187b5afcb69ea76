#pragma once

#include "platform/display/Sprite.h"
#include "runtime/Number.h"

namespace quorin {

/// The skip button of stories, at the top right of the screen, and the flags with which stories that start
/// right after a skip run in forced mode.
class Skip : public Sprite {
public:
    static Ref<Skip> instance;
    static Ref<Skip> getInstance();

    /// Whether the button may be visible.
    static bool isShow() { return isShow_; }
    static void setIsShow(bool isShow);
    /// The wall-clock time of the last skip that ended a story outright.
    static inline double forceEndTime = kNaN;
    /// The next story to start resets the stage first.
    static inline bool forceStory = false;

    /// Arms the button; a tap calls `skipLogic`, or skips the stories.
    void show(const Function& skipLogic = {});
    void hidden();

private:
    static inline bool isShow_ = true;
};

}  // namespace quorin
