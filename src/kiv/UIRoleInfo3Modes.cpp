#include <algorithm>

#include "game/role/RoleInfo.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIUtil.h"
#include "kiv/dispatch/UIPaiqian.h"
#include "kiv/mail/UIMail.h"
#include "kiv/mission/ShowMissionIcoCont.h"
#include "kiv/mission/UIShowMission.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/Scenes.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ShowGoLogic.h"

// The map HUD's modes, its mission group and its badges.

namespace quorin {
namespace {

using C = UIRoleInfo3;

constexpr Key kCloseMissionKey = "isCloseMission";
constexpr Key kPaiqianOpened = "派遣打开时间";
constexpr double kBagShift = -100;
constexpr double kShiftInSeconds = 1;
constexpr double kShiftBackSeconds = 0.5;
/// A day of game clock after the dispatch screen was last opened, its button asks to be looked at again.
constexpr double kPaiqianNewMs = 86400000;

bool holds(const std::vector<Value>& owners, const Value& o) {
    return std::ranges::any_of(owners, [&](const Value& owner) { return owner.same(o); });
}

void setMapTouchable(bool touchable) {
    if (ShowMapLogic::instance) ShowMapLogic::instance->setTouchable(touchable);
}

void letHeroPanelFollow() {
    if (UIRoleInfo::instance) UIRoleInfo::instance->followScreens();
}

}  // namespace

// Modes.

void UIRoleInfo3::showBag(const Value& o) {
    if (isDisposed()) return;
    if (!holds(showBagCatch_, o)) showBagCatch_.push_back(o);
    // A screen that a townsman's talk opens, as the altar from the white mage, comes while the talk hides
    // every UI: its counters come back into view with it, deaf to touches as the hold wants, and leaving bag
    // mode hides the HUD again while the talk still holds.
    if (UIUtil::isHiddenAllUI) UIUtil::showUnheard(Value(this));
    Util::root()->addChild(this);
    setStripHidden(true);
    for (const auto& button : {enter, back}) {
        if (button) button->setVisible(false);
    }
    setMapTouchable(false);
    if (ShowGoLogic::instance) ShowGoLogic::instance->hiddenAll();
    shiftCounters(kBagShift, kShiftInSeconds);
    letHeroPanelFollow();
}

void UIRoleInfo3::hiddenBag(const Value& o) {
    if (isDisposed() || showBagCatch_.empty()) return;
    std::erase_if(showBagCatch_, [&](const Value& owner) { return owner.same(o); });
    if (!showBagCatch_.empty()) return;

    if (UIUtil::isHiddenAllUI) UIUtil::hiddenUI(Value(this));
    setStripHidden(false);
    for (const auto& button : {enter, back}) {
        if (button) button->setVisible(true);
    }
    setMapTouchable(true);
    uiShowTopCatch_.clear();
    shiftCounters(0, kShiftBackSeconds);
    letHeroPanelFollow();
    if (ShowStageLogic::instance) ShowStageLogic::instance->checkShowGo();
}

void UIRoleInfo3::uiShowTop(bool b, const Value& o) {
    if (isDisposed()) return;
    if (b) {
        if (!holds(uiShowTopCatch_, o)) uiShowTopCatch_.push_back(o);
    } else {
        std::erase_if(uiShowTopCatch_, [&](const Value& owner) { return owner.same(o); });
        if (!uiShowTopCatch_.empty()) return;
        uiShowTopCatch_.clear();
        if (!showBagCatch_.empty()) return;
    }
    setStripHidden(b);
    if (b) {
        const bool isBack = UIUtil::isHiddenAllUI && UIUtil::showUI(Value(this));
        if (!isBack) {
            setAlpha(1);
            setTouchable(true);
        }
        Util::root()->addChild(this);
    } else if (UIUtil::isHiddenAllUI) {
        UIUtil::hiddenUI(Value(this));
    }
    letHeroPanelFollow();
}

void UIRoleInfo3::setStripHidden(bool hidden) {
    if (!ui_) return;
    for (const std::string_view path : {"设置_btn_弹动", "icos", "ui/任务", "ui"}) {
        if (const auto part = ui_->optionalChild(path)) part->setVisible(!hidden);
    }
}

void UIRoleInfo3::shiftCounters(double to, double seconds) {
    Tween::cancel(moneyT_);
    const Ref<UIRoleInfo3> self(this);
    moneyT_ = Tween::number(tmpMoneyX, to, seconds,
                            [self](double x) {
                                self->tmpMoneyX = x;
                                self->layoutCounters();
                            },
                            {.transition = "easeOut"});
    // The screens that take bag mode pause the game as they open: the counters still make room for them.
    Util::addNoPause(moneyT_);
}

// The mission group.

void UIRoleInfo3::flushMission() {
    if (!ui_) return;
    const auto button = ui_->optionalChild("ui/任务/任务_btn_弹动");
    const Value mo = MissionLogic::getInstance()->getMainMission();
    if (button) {
        button->setVisible(mo.isPresent());
        button->removeEventListener("EVENT_CLICK", bind(&C::missionClickHandle));
        button->addEventListener("EVENT_CLICK", bind(&C::missionClickHandle));
    }
    if (!missionTip_) {
        missionTip_ = ui_->optionalChild<ZClip>("ui/任务/任务提示");
        if (missionTip_) {
            missionTip_->setVisible(false);
            missionTip_->addEventListener(TouchEvent::TOUCH, bind(&C::missionTipTouchHandle));
        }
    }
    // A tip with nothing on it already shows "no mission": sliding it out then would move it to x 0 before
    // its first show, which takes its resting x from there and leaves it over the button.
    const bool isTipCurrent =
        missionTip_ && (missionTip_->obj.isAbsent() ? mo.isAbsent() : missionTip_->obj.same(mo));
    if (missionTip_ && !isCloseMission_ && !isTipCurrent) ShowMissionIcoCont::show(missionTip_);
    flushIco();
}

void UIRoleInfo3::missionModifyHandle(const Event&) {
    if (!isDisposed()) flushMission();
}

void UIRoleInfo3::missionClickHandle(const Event&) {
    if (!missionTip_) return;
    ShowMissionIcoCont::show(missionTip_);
    isCloseMission_ = !isCloseMission_;
    SaveLogic::getInstance()->saveObject(kCloseMissionKey, isCloseMission_);
}

void UIRoleInfo3::missionTipTouchHandle(const TouchEvent& event) {
    if (!event.getTouch(missionTip_, TouchPhase::began)) return;
    // The HUD takes touches again as it starts to fade back in after a talk, while the townsman's bubble
    // that stood where the tip now comes back has only just gone: a tap on the tip before it is wholly in
    // view was meant for that bubble, and opens no book.
    for (Ref<DisplayObject> shown = missionTip_; shown; shown = shown->parent()) {
        if (shown->alpha() < 1) return;
    }
    event.stopPropagation();
    UIShowMission::getInstance()->show();
}

// Badges.

void UIRoleInfo3::showBadge(const Ref<DisplayObject>& button, bool isNew, bool isStopWhenHidden) {
    const auto badge = button ? findChild<ZClip>(button, "新") : nullptr;
    if (!badge) return;
    badge->setVisible(isNew);
    if (isNew) {
        badge->play();
    } else if (isStopWhenHidden) {
        badge->stop();
    }
}

void UIRoleInfo3::checkBagNew() {
    if (!icos) return;
    const auto role = RoleInfo::getInstance();
    bool isNew = role->getIsNew();
    for (const Value& soul : role->getSoulArr().items()) {
        if (isNew) break;
        isNew = soul.opt("isShow").truthy() && role->getIsNew(soul["id"].str());
    }
    showBadge(bag, isNew, true);
    showBadge(findChild(icos, "技能之书_btn_弹动"), role->skillPoint() > 0, true);
}

void UIRoleInfo3::checkQiyueNew() {
    if (!qiyueBook || !qiyueBook->visible()) return;
    const auto role = RoleInfo::getInstance();
    const double recruitStones = Util::recruitStones();
    bool isNew = false;
    for (const Value& row : role->getAllSoulArr().items()) {
        const Value soul = role->getSoul(row.opt("id").str());
        if (soul.isAbsent()) continue;
        const int num = soul.opt("num").toInt();
        if (!soul.opt("isShow").truthy()) {
            isNew = num >= recruitStones;
        } else {
            isNew = role->getSoulStar(soul) < Util::getStarByNum(num);
        }
        if (isNew) break;
    }
    showBadge(qiyueBook, isNew, false);
}

void UIRoleInfo3::checkMailNew() {
    if (isDisposed() || !mail || !mail->visible()) return;
    showBadge(mail, UIMail::checkIsNew(), false);
}

void UIRoleInfo3::flushPQNew() {
    const auto button = ui_ ? ui_->optionalChild("ui/派遣_btn_弹动") : nullptr;
    if (isDisposed() || !button) return;
    const double now = ZSetTimeout::getNow();
    const double opened = SaveLogic::getInstance()->getObjectFromLocal(kPaiqianOpened).numberOr(0);
    bool isNew = now - opened > kPaiqianNewMs;
    if (!isNew) {
        for (const Value& dispatch : SaveLogic::getInstance()->readFromSql("paiqianObj").items()) {
            if (dispatch.opt("timeout").toNumber() < now) {
                isNew = true;
                break;
            }
        }
    }
    button->setVisible(true);
    if (const auto clip = button.as<ZClip>()) {
        if (isNew) {
            clip->play();
        } else {
            clip->stop();
        }
    }
    showBadge(button, isNew, false);
}

void UIRoleInfo3::checkPaiqian() {
    bool hasPartner = false;
    guard("checkisShowPaiqian:", [&] {
        for (const Value& soul : RoleInfo::getInstance()->soulObj.opt("soulArr").items()) {
            if (soul.opt("isShow").truthy()) hasPartner = true;
        }
    });
    if (hasPartner) GameUtil::getAllSceneStar(bind(&C::paiqianStarRet));
}

void UIRoleInfo3::paiqianStarRet(const Value& stars) {
    if (isDisposed() || !ui_) return;
    bool isStarred = false;
    for (const Value& scene : stars.items()) isStarred = isStarred || scene.opt("star").toNumber() > 0;
    const auto button = ui_->optionalChild("ui/派遣_btn_弹动");
    if (!isStarred || !button) return;
    flushPQNew();
    button->addEventListener("EVENT_CLICK", Function([] { UIPaiqian::getInstance()->show(); }));
}

}  // namespace quorin
