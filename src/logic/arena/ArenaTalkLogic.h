#pragma once

#include <string>
#include <string_view>

#include "runtime/Event.h"

namespace quorin {

class ZGameSprite;

/// What the colosseum's counter NPC does once the player talks to it: it pays out the rounds won in the last
/// run, netted against an unpaid entry fee, reopens the partner arena after a partner fight, makes the
/// player settle a debt first, and otherwise asks whether to challenge the arena, three times a day at most.
/// The object lives for the whole run; every talk that waits on it adds its own "close" listener, and each
/// "close" is heard once.
class ArenaTalkLogic : public EventDispatcher {
public:
    static Ref<ArenaTalkLogic> instance;
    static Ref<ArenaTalkLogic> getInstance();

    void construct();

    /// Runs the counter's part of the talk; gives this object.
    Value start();
    /// Stores the day's attempts record; without one, the record in use.
    void save(const Value& obj = {});
    /// Sends "close" to the talks waiting now, and forgets them.
    void sendClose();
    /// The day's attempts record, made with three attempts and renewed once its day has passed, but only
    /// while the server is reachable.
    Value attempts();

    /// The last thing the NPC said, the prompt of the repayment list.
    std::string talkStr;
    /// The day's attempts record in use.
    Value saveObj;

private:
    static Ref<ZGameSprite> npc();
    void say(std::string_view text, std::string_view label = {});
    void tapWait(double timeout, double delay, const Function& next);
    void showTop(bool b);
    void payout();
    void question();
    /// Shows the option list with its prompt in place of what the keeper last said.
    void ask(std::string_view list, std::string_view prompt, const Function& answered);
    void choiceRet(const Value& option);
    void repayRet(const Value& option);
    void storyFin();
};

}  // namespace quorin
