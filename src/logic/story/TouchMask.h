#pragma once

#include <utility>
#include <vector>

#include "platform/display/Quad.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class Event;
class KeyEvent;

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
    /// Lets the action key and Enter end the current wait only once the key has lain still, neither pressed
    /// nor let go, for `ms` of the game clock while the wait stood, and the delay is over: a player who keeps
    /// striking the attack key through what the wait shows has not read it. Taps are not affected; the next
    /// `show` drops the rule.
    void setKeyRest(double ms);
    /// Ends the catcher and its wait without calling the callback; the next `getInstance` builds a new one.
    void dispose() override;

    /// The owner of the current wait, compared by identity only.
    Value showID;

private:
    void touchHandle(const Event& event);
    void keyHandle(const Event& event);
    void keyUpHandle(const Event& event);
    /// Notes that an answering key went down or came up, and gives whether it had lain still long enough.
    bool stir(const KeyEvent& key);
    static bool isAnsweringKey(int keyCode);
    void listenToKeys();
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
    /// The rest that `setKeyRest` asks of a key, NaN for none.
    double keyRestMs_ = kNaN;
    /// When each answering key last went down or came up while a wait with a rest stood.
    std::vector<std::pair<int, double>> stirredAt_;
};

}  // namespace quorin
