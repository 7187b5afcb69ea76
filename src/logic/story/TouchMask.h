#pragma once

#include "platform/display/Quad.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class Event;

/// The invisible cover over the whole screen that turns the player's next tap, or the action key or Enter,
/// into one call of a waiting callback: the tap to go on of story rows, talk lines and the NPC services.
/// There is one catcher and one wait at a time; a new wait replaces the old one. The skip button stays above
/// it.
class TouchMask : public Quad {
public:
    static Ref<TouchMask> instance;
    static Ref<TouchMask> getInstance();

    void construct();
    /// Starts a wait. `timeout` and `delay` are ms of the game clock, NaN when not given: taps count only
    /// after `delay`, and the wait ends by itself `timeout` ms after this call. Ignored while an option list
    /// is open.
    void show(const Function& touchRet, const Value& argas = {}, double timeout = kNaN, double delay = kNaN,
              const Value& showID = {});
    /// Ends the catcher and its wait without calling the callback; the next `getInstance` builds a new one.
    void dispose() override;

    /// The owner of the current wait, compared by identity only.
    Value showID;

private:
    void touchHandle(const Event& event);
    void keyHandle(const Event& event);
    /// Ends the wait and calls its callback.
    void touch();
    /// Puts the catcher on display once the tap delay has passed.
    void delayShow();
    void stopListeningToKeys();

    Function touchRet_;
    Value argas_;
    ZSetTimeout::Id timeoutID_ = 0;
    ZSetTimeout::Id delayTimeoutID_ = 0;
    bool isHearingKeys_ = false;
};

}  // namespace quorin
