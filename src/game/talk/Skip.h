#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "runtime/Number.h"

namespace quorin {

class Quad;
class ZTextField;

/// The story skip button in the screen's corner. A tap skips the running stories, or calls the skip function
/// that `show` was given.
class Skip : public Sprite {
public:
    static Ref<Skip> instance;
    static Ref<Skip> getInstance();
    void dispose() override;

    /// Whether the button may be visible; true at start.
    static bool isShow();
    static void setIsShow(bool isShow);
    /// Wall-clock ms of the last skip that ended a story outright; NaN at start.
    static inline double forceEndTime = kNaN;
    /// The next story to start first resets the scene's effects, sound and stage.
    static inline bool forceStory = false;
    /// Wall-clock ms at which the button last left the screen; NaN while it never has.
    static inline double goneAt = kNaN;
    /// Whether the button left the screen a moment ago: the buttons that take its corner once a story ends,
    /// the fight's pause and the town's settings, let a tap pass then that was meant for the skip.
    static bool isJustGone();

    /// Shows the button; a tap calls `skipLogic()`, or without one skips the host's stories.
    void show(const Function& skipLogic = {});
    void hidden();

private:
    void pauseModifyHandle();
    void toTop();
    void touchHandle(const Event& event);

    Function skipLogic_;
    Ref<ZTextField> label_;
    Ref<Quad> area_;
    Timer::Id topTimer_ = 0;
    bool isListening_ = false;
};

}  // namespace quorin
