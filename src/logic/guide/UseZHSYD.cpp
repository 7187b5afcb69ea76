#include "logic/guide/UseZHSYD.h"

#include "game/role/RoleInfo.h"
#include "game/ui/ZUI.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"
#include "ui/book/Handbook.h"

namespace quorin {
namespace {

/// The partner that the preparation makes contracted, whichever partner the guide opens the book at.
constexpr std::string_view kPreparedPartner = "b_2";
constexpr int kGiftCount = 5;

constexpr std::string_view kIconText = "点击要使用道具的伙伴";
constexpr std::string_view kUseButtonText = "点击这个按钮";
constexpr std::string_view kItemText = "点击选择要使用的道具";
constexpr std::string_view kPlusText = "点击这里增加道具使用数量";
constexpr std::string_view kUseText = "点击这里使用";
constexpr std::string_view kCloseText = "点击这里";
constexpr std::string_view kPopupButton = "使用_btn_弹动";
constexpr std::string_view kCloseButton = "close_btn_弹动";

// Wall clock: the screens beneath hold the game clock while they are open.
constexpr double kCellShowMs = 100;
constexpr double kPlusShowMs = 1000;

// The steps.
constexpr int kUseButton = 3;
constexpr int kItemStep = 4;
constexpr int kPlus = 5;
constexpr int kUse = 6;
constexpr int kBookClose = 7;
constexpr int kBagClose = 8;

}  // namespace

void UseZHSYD::prepare() {
    const auto role = RoleInfo::getInstance();
    bool isHeld = false;
    for (const Value& entry : role->item().items()) {
        if (entry.opt("itemId").equalsText(kItem)) isHeld = true;
    }
    if (!isHeld) {
        role->buyItem(kItem, kGiftCount, 0);
        // Told as every item given is, so that the potions in the book come as no surprise.
        if (const Value row = role->prop.opt(Key(kItem)); row.isRecord())
            Util::showTip(fmt::format(
                "<font color='#ffffff'>获得道具:</font><font color='#{}'>{}({}个)</font>",
                Util::getQualityColor(row.opt("quality").str()), row.opt("name").str(), kGiftCount));
    }
    const Value soul = role->getSoul(kPreparedPartner);
    if (!soul.isRecord()) return;
    if (!soul.opt("info").isRecord()) soul.set("info", Value::record());
    // A contracted partner's page offers the use button.
    if (soul["info"].opt("status") != Value(1)) {
        soul["info"].set("status", 1);
        role->saveSoul(soul);
    }
}

std::string_view UseZHSYD::iconText() const {
    return kIconText;
}

std::string_view UseZHSYD::pageButton() const {
    return kPopupButton;
}

void UseZHSYD::pageStep() {
    point(kRightBubble, kUseButtonText, false);
}

void UseZHSYD::itemCell(const Ref<DisplayObject>& cell) {
    if (index != kItemStep) return ContractBookGuide::itemCell(cell);
    if (cell->name != kItem || clickD) return;
    stopWaiting();
    raiseGuard();
    clickD = cell;
    removeHook();
    Timer::setTimeout(Function([self = Ref(this)] {
                          if (!self->isDispose) self->point(kLeftBubble, kItemText, true);
                      }),
                      kCellShowMs);
}

void UseZHSYD::laterHit() {
    switch (index) {
        case kUseButton:
            installHook();
            index = kItemStep;
            waitFor("UseZHSYD: the experience item in the contract book");
            // The book opens its item list for the partner.
            return tapTarget();
        case kItemStep: return openPopup();
        case kPlus:
            // The bubble and the step stay until the count is full.
            if (const Function more = uiTips.opt("modifyNum").asFunction()) more(1);
            return;
        case kUse:
            tapTarget();
            clickD = Handbook::instance && Handbook::instance->ui
                         ? Handbook::instance->ui->getChildByName(kCloseButton)
                         : nullptr;
            index = kBookClose;
            return point(kRightBubble, kCloseText, false);
        case kBookClose:
            forgetStep();
            if (Handbook::instance) Handbook::instance->close();
            clickD = bagCloseButton();
            index = kBagClose;
            return point(kRightBubble, kCloseText, true);
        case kBagClose: return finish();
        default: return;
    }
}

void UseZHSYD::openPopup() {
    const Ref<ZClip> cell = clickD.as<ZClip>();
    forgetStep();
    index = kPlus;
    uiTips = Util::callPlugin("uiTips", cell ? cell->obj : Value());
    const auto popup = uiTips.as<DisplayObject>();
    if (!popup) return giveUp("UseZHSYD: \"uiTips\" opened no popup");
    if (popup->stage()) return popupOnStage();
    isPopupAwaited_ = true;
    waitFor("UseZHSYD: the item popup");
    popup->addEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&UseZHSYD::popupOnStage));
}

void UseZHSYD::popupOnStage() {
    if (isDispose) return;
    stopWaiting();
    if (const auto popup = uiTips.as<DisplayObject>(); popup && std::exchange(isPopupAwaited_, false))
        popup->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&UseZHSYD::popupOnStage));
    raiseGuard();
    Timer::setTimeout(bind(&UseZHSYD::plusStep), kPlusShowMs);
}

void UseZHSYD::plusStep() {
    const auto popup = uiTips.as<Sprite>();
    if (isDispose || !popup) return;
    // The popup starts at a count of one: a player who holds one has nothing to raise, and is shown the use
    // button at once rather than a plus that does nothing.
    if (RoleInfo::getInstance()->getItemNum(kItem) <= 1) return countFull();
    clickD = Util::findDisplayByName(popup, "jia_btn_弹动");
    popup->addEventListener(Util::EVENT_MAX, bind(&UseZHSYD::countFull));
    point(kLeftBubble, kPlusText, false);
}

void UseZHSYD::countFull() {
    const auto popup = uiTips.as<Sprite>();
    if (isDispose || !popup) return;
    popup->removeEventListener(Util::EVENT_MAX, bind(&UseZHSYD::countFull));
    forgetStep();
    clickD = Util::findDisplayByName(popup, kPopupButton);
    index = kUse;
    point(kLeftBubble, kUseText, false);
}

void UseZHSYD::touchHandle(const TouchEvent& event) {
    // The count need not reach all that is held: potions that the player bought are his to spend as he
    // chooses, and a guide that took no tap but the plus until then would hold him until he spent them all.
    const auto popup = uiTips.as<Sprite>();
    const Ref<Touch> touch = event.getTouch(maskQ, TouchPhase::began);
    if (index == kPlus && popup && tipZM && clickD && touch) {
        const auto use = Util::findDisplayByName(popup, kPopupButton);
        if (use && ZHitCheck::checkHitDisplay(use, touch->global)) {
            popup->removeEventListener(Util::EVENT_MAX, bind(&UseZHSYD::countFull));
            forgetStep();
            clickD = use;
            index = kUse;
            return laterHit();
        }
    }
    ContractBookGuide::touchHandle(event);
}

void UseZHSYD::dispose() {
    if (isDispose) return;
    if (const auto popup = uiTips.as<DisplayObject>()) {
        popup->removeEventListener(Util::EVENT_MAX, bind(&UseZHSYD::countFull));
        popup->removeEventListener(DisplayObject::EVENT_ADDED_TO_STAGE, bind(&UseZHSYD::popupOnStage));
    }
    uiTips = Value();
    ContractBookGuide::dispose();
}

}  // namespace quorin
