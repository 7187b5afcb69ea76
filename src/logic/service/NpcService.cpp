/*
 * Carries a talk with an NPC as a chain of callbacks: a line is spoken, a tap is awaited, and the
 * tap either ends the service or opens the option list, whose answer leads to the subclass's
 * `accept` or to the end. The field `money` steers the tap, so it must hold its value by the time
 * the tap arrives.
 */
#include "logic/service/NpcService.h"

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

constexpr double kTapTimeoutMs = 3000;
constexpr double kTapDelayMs = 500;
constexpr int kAcceptType = 1;

}  // namespace

Ref<ZGameSprite> NpcService::npc() {
    const auto talk = ShowTalkLogic::instance;
    if (!talk || !talk->currTalkObj.isRecord()) return nullptr;
    return talk->currTalkObj.opt("d").as<ZGameSprite>();
}

Ref<ZGameSprite> NpcService::player() {
    return RoleInfo::getInstance()->user();
}

void NpcService::say(const Ref<ZGameSprite>& who, std::string_view text) {
    if (who) who->talkBubble(text);
}

void NpcService::hide(const Ref<ZGameSprite>& who) {
    if (who) who->hiddenBubble();
}

void NpcService::showTopOnly(bool b) {
    guard("uiShowTopErr:", [&] { Util::callPlugin("uiShowTop", b, Value(this)); });
}

void NpcService::waitTap() {
    TouchMask::getInstance()->show(bind(&NpcService::touchRet), {}, kTapTimeoutMs, kTapDelayMs);
}

void NpcService::touchRet() {
    if (money == 0) {
        showTopOnly(false);
        hide(player());
        hide(npc());
        return sendClose();
    }
    // The list asks the offer again as its question: the bubble would say it twice.
    hide(npc());
    TalkSelectLogic::getInstance()->show(Value(std::string(selectID())), talkStr,
                                         bind(&NpcService::selectRet));
    showTopOnly(true);
}

void NpcService::selectRet(const Value& option) {
    showTopOnly(false);
    if (option.isRecord() && option.opt("type").toInt() == kAcceptType) return accept();
    hide(npc());
    sendClose();
}

void NpcService::refuse(std::string_view text) {
    say(npc(), text);
    // Zero makes the coming tap take the closing branch of `touchRet`; with the old price left in
    // place it would open the option list again.
    money = 0;
    waitTap();
}

void NpcService::sendClose() {
    // A listener may drop the last outside reference during the dispatch, and the object must
    // still exist for the removal after it.
    const Ref<NpcService> self(this);
    dispatchEventWith(Util::EVENT_CLOSE);
    removeEventListeners(Util::EVENT_CLOSE);
}

}  // namespace quorin
