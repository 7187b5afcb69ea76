#pragma once

#include <string>
#include <string_view>

#include "runtime/Event.h"

namespace quorin {

class ZGameSprite;

/// The sequence that the NPC services share while the player talks to an NPC: a line in a bubble, a tap, the
/// option list of the service, and "close" once the talk may go on. The object lives for the whole run, and
/// each talk that waits on it adds its own "close" listener, so every "close" is heard once and then dropped.
class NpcService : public EventDispatcher {
public:
    /// The price on offer; 0 means that nothing is on offer and the next tap ends the service.
    int money = 0;
    /// The offer text, which the option list shows as its question.
    std::string talkStr;

protected:
    /// The NPC of the current talk, or null.
    static Ref<ZGameSprite> npc();
    static Ref<ZGameSprite> player();
    static void say(const Ref<ZGameSprite>& who, std::string_view text);
    static void hide(const Ref<ZGameSprite>& who);
    /// Asks the HUD to keep only its top bar, or releases it.
    void showTopOnly(bool b);
    /// Waits for the player's tap, which then calls `touchRet`.
    void waitTap();
    /// With nothing on offer: lets the HUD go, hides both bubbles and lets the talk go on.
    /// Otherwise hides the NPC's bubble and opens the option list `selectID`, which asks the offer again.
    void touchRet();
    /// The option chosen: one of `type` 1 accepts, anything else (or none) declines.
    void selectRet(const Value& option);
    /// The NPC says why the deal is off; the next tap ends the service.
    void refuse(std::string_view text);
    /// Sends "close" to the talks waiting now, and forgets them.
    void sendClose();

    /// The option list's id.
    virtual std::string_view selectID() const = 0;
    virtual void accept() = 0;
};

}  // namespace quorin
