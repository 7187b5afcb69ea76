/*
 * Drives one row of the dispatch list, from sending partners out to claiming what they bring. The
 * record pqData and the clock decide whether the errand is idle, running or done; flushButton
 * turns that into a button and a ticker, and flushText fills in rewards and remaining runs. A tap
 * opens the send screen, offers a paid finish or claims. Both the paid finish and the plain claim
 * go through lingqu, which empties the record, waits for the server check and lets bringHome grant
 * and save.
 */
#include "kiv/dispatch/PaiqianItem.h"

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "hitcheck/ZHitCheck.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/dispatch/PaiqianLogic.h"
#include "kiv/dispatch/UIPaiqian.h"
#include "kiv/dispatch/UIPaiqian2.h"
#include "logic/rules/Scenes.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GainTips.h"
#include "tooles/util/GameData.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"
#include "ui/ZAlert.h"
#include "ui/ZMaskLoading.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "派遣界面.zmc";
constexpr std::string_view kButton = "按钮_btn_弹动";
constexpr double kRowGap = 30;
constexpr double kTickMs = 1000;
constexpr int kDropSlots = 5;

}  // namespace

void PaiqianItem::construct(const Ref<ZScrollPanel>& list, const Value& entry, const Value& all) {
    ZUI::construct(ZAssetManager::getInstance()->getLibObj(kLibrary), "item");
    if (maxNum_ == 0) maxNum_ = PaiqianLogic::maxPerDay();
    list_ = list;
    o = entry;
    // Known by its scene, so that a row can be found among the others.
    name = o.opt("sceneID").str();
    star = o.opt("star").toInt();
    if (list_) setWidth(list_->width());
    data = PaiqianLogic::sceneRow(o.opt("sceneID"));
    // Without a scene row isBuilt_ stays false, so flushButton and flushText draw nothing, and the
    // row never listens for taps.
    if (!data) return;
    pqData = all.isRecord() ? all.opt(o["sceneID"].toKey()) : Value();
    if (!pqData.isRecord()) pqData = nullptr;
    isBuilt_ = true;
    ZUI::setChildText("标题_txt", data.opt("name").isPresent() ? data["name"] : data.opt("sceneid"));
    if (const auto stars = findChild<Sprite>(this, "星")) {
        const std::string shown = fmt::format("星{}", star);
        for (const auto& child : stars->children()) child->setVisible(child->name == shown);
    }
    flushButton();
    flushText();
    if (list_)
        list_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&PaiqianItem::clickHandle));
}

// The gap counts as part of the row, so a list that stacks rows by height() leaves 30 units
// between them.
double PaiqianItem::height() const {
    return ZUI::height() + kRowGap;
}

// The button.

void PaiqianItem::showState(std::string_view label, std::string_view picture) {
    const auto button = findChild<Sprite>(this, kButton);
    if (!button) return;
    for (const auto& child : button->children()) {
        // Only the pictures are switched by name; text fields keep their visibility, so the label
        // stays.
        if (!child.as<ZTextField>()) child->setVisible(child->name == picture);
    }
    // The qualifier is needed because ZUI's member of the same name hides the free function inside
    // this class.
    quorin::setChildText(button, "label_txt", label);
}

void PaiqianItem::flushButton() {
    // Stopped first, since the running branch starts a new interval and the old one would
    // otherwise tick on beside it.
    stopTicker();
    if (!isBuilt_) return;
    const double now = ZSetTimeout::getNow();
    if (PaiqianLogic::isRunning(pqData, now)) {
        state_ = State::running;
        showState("加   速", "加速");
        ticker_ = Timer::setInterval(bind(&PaiqianItem::tick), kTickMs);
        // The interval first fires after a second, so the remaining time is written once by hand.
        tick();
        return;
    }
    if (PaiqianLogic::isDone(pqData, now)) {
        state_ = State::done;
        showState("领   奖", "领奖");
        ZUI::setChildText("时长_txt", "");
        return;
    }
    state_ = State::idle;
    showState("派   遣", "派遣");
    ZUI::setChildText("时长_txt", "所需战力:" + Util::formatShowNum(PaiqianLogic::requiredPower(data)));
}

void PaiqianItem::tick() {
    if (isGone_) return stopTicker();
    const double left = pqData.opt("timeout").toNumber() - ZSetTimeout::getNow();
    // Written as a negation so that NaN ends the countdown too. flushButton then stops the ticker
    // and picks the next state.
    if (!(left > 0)) {
        flushButton();
        return;
    }
    ZUI::setChildText("时长_txt", PaiqianLogic::durationText(left));
}

void PaiqianItem::stopTicker() {
    Timer::clear(std::exchange(ticker_, 0));
}

// The texts.

void PaiqianItem::flushText() {
    if (!isBuilt_) return;
    PaiqianLogic::fillDropSlots(this, PaiqianLogic::previewDrops(data, star));
    const double now = ZSetTimeout::getNow();
    execNum = PaiqianLogic::countedToday(pqData, now);
    // Never below zero: 6 counted runs against a maximum of 5 show 0/5.
    const int left = std::max(0, maxNum_ - execNum);
    ZUI::setChildText("次数_txt", fmt::format("剩余 : {}/{}", left, maxNum_));
    double share = 1;
    if (PaiqianLogic::hasTimeout(pqData)) {
        const double bl = pqData.opt("bl").toNumber();
        // A `bl` of 0.8 is kept and 1.3 is cut to 1. NaN has to be caught here, because std::min
        // would return it.
        share = std::isnan(bl) ? 1 : std::min(bl, 1.0);
    }
    ZUI::setChildText("money_txt", fmt::format("+{}", PaiqianLogic::rowGold(data, star, share)));
    ZUI::setChildText("exp_txt", fmt::format("+{}", PaiqianLogic::rowExp(data, star, share)));
    const auto button = findChild(this, kButton);
    // The button goes only when no runs are left and nothing is under way, so the day's last
    // errand can still be sped up or claimed. This reads state_, so flushButton must run before
    // flushText.
    if (button) button->setVisible(!(left == 0 && state_ == State::idle));
}

// A tap on the row.

void PaiqianItem::clickHandle(const Event& event) {
    const auto touch = event.data.as<Touch>();
    if (isGone_ || !touch || !stage() || !ZHitCheck::checkHitDisplay(Ref<DisplayObject>(this), touch->global))
        return;
    // Comes after the hit test, so a tap elsewhere still reaches the other rows' listeners.
    event.stopImmediatePropagation();
    // Slots are tried from 5 down to 1 and the first one hit wins. A tap on a filled slot opens
    // its tip and never reaches the button.
    for (int n = kDropSlots; n >= 1; --n) {
        const auto slot = PaiqianLogic::dropSlot(this, n).as<ZClip>();
        if (!slot || !slot->obj.isPresent()) continue;
        if (!ZHitCheck::checkHitDisplay(Ref<DisplayObject>(slot), touch->global)) continue;
        Util::callPlugin("showPropTip", slot->obj);
        return;
    }
    const auto button = findChild(this, kButton);
    if (button && button->visible() && ZHitCheck::checkHitDisplay(button, touch->global)) buttonClick();
}

void PaiqianItem::buttonClick() {
    // The clock is read anew instead of trusting state_, which may lag behind until the next tick.
    const double now = ZSetTimeout::getNow();
    if (PaiqianLogic::isDone(pqData, now)) return lingqu();
    if (!PaiqianLogic::isRunning(pqData, now)) {
        UIPaiqian2::getInstance()->show(o);
        return;
    }
    // Kept in a field so that the price asked is the price charged, however long the question
    // stays open.
    offer_ = PaiqianLogic::speedUpCost(pqData["timeout"].toNumber() - now);
    ZAlert::show(fmt::format("是否花费{}钻，直接完成该派遣任务？", offer_), ZAlert::OK | ZAlert::CANCEL,
                 bind(&PaiqianItem::speedUpAnswer));
}

void PaiqianItem::speedUpAnswer(int answer) {
    if (answer != ZAlert::OK || isGone_) return;
    const auto role = RoleInfo::getInstance();
    // A price beyond any purse is short of diamonds too.
    if (offer_ > role->diamond() || !role->modifyDiamond(-static_cast<int>(offer_), true, "派遣加速")) {
        Util::showTip("钻石不够，无法加速");
        return;
    }
    lingqu();
}

// The claim.

void PaiqianItem::lingqu() {
    const auto screen = UIPaiqian::instance;
    const Value all = screen ? screen->pqData : Value();
    // While the dispatch screen is open its record is preferred to the row's own copy, which
    // serves when the screen is closed.
    const Value record = all.isRecord() ? all.opt(o["sceneID"].toKey()) : pqData;
    if (!PaiqianLogic::hasTimeout(record)) return;
    pqData = record;
    // Taken off at once, so that a second tap while the record is brought in step claims nothing.
    record.remove("timeout");
    const Value ids = record.opt("arr").isList() ? record["arr"] : Value::list();
    record.remove("arr");
    ZMaskLoading::getInstance()->show({}, std::string("正在获取奖励数据，请稍后..."));
    // The reference keeps the row alive until the check answers. If the row is disposed meanwhile,
    // bringHome still grants and saves, and skips only the redraw.
    const Ref<PaiqianItem> self = this;
    SaveLogic::getInstance()->checkServerVerFromKey(PaiqianLogic::kRecordKey,
                                                    Function([self, ids] { self->bringHome(ids); }));
}

void PaiqianItem::bringHome(const Value& ids) {
    ZMaskLoading::getInstance()->close();
    // What the errand brings home is written in one go with the record that no longer holds it, so that a
    // kill at any moment neither loses the claim's things nor leaves them to be claimed again.
    SaveLogic::getInstance()->writeTogether([&] {
        guard("saveFinCloseErr:", [&] {
            const double share = std::min(pqData.opt("bl").numberOr(1), 1.0);
            const PaiqianLogic::Rewards rewards = PaiqianLogic::drawRewards(data, star, share);
            const int64_t diamonds = PaiqianLogic::grant(rewards, share, ids);
            const auto button = findChild(this, kButton);
            const Point from = button ? button->localToGlobal({0, 0}) : localToGlobal({0, 0});
            const auto screen = UIPaiqian::instance;
            Util::showGetEffect(from, static_cast<double>(rewards.gold), static_cast<double>(diamonds),
                                static_cast<double>(rewards.exp), rewards.items,
                                screen ? std::optional<Point>(screen->tp) : std::nullopt, false);
            // The flying icons show neither name nor count: each thing brought home is named as well. The
            // partners' experience has its own toast.
            const Value gains = Value::list();
            if (rewards.gold > 0)
                gains.push(Value::record({{"pid", "金币"}, {"num", static_cast<double>(rewards.gold)}}));
            if (diamonds > 0)
                gains.push(Value::record({{"pid", "钻"}, {"num", static_cast<double>(diamonds)}}));
            for (const Value& entry : lastFirst(rewards.items)) gains.push(entry);
            Util::tellGains(gains);
        });
        RoleInfo::getInstance()->flushSaves();
        GameUtil::savePaiqianData(o["sceneID"].str(), pqData);
    });
    if (isGone_) return;
    flushButton();
    flushText();
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->flushPQNew();
}

void PaiqianItem::dispose() {
    if (isGone_) return;
    // Set before the teardown, because tick, clickHandle, speedUpAnswer and bringHome all test it
    // to ignore what arrives late.
    isGone_ = true;
    stopTicker();
    if (list_)
        list_->removeEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&PaiqianItem::clickHandle));
    list_ = nullptr;
    ZUI::dispose();
}

}  // namespace quorin
