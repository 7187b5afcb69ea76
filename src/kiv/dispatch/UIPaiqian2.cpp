/*
 * Lets the player choose up to three partners for one scene, shows what they would achieve, and
 * saves the errand. show() keeps the scene entry and has the record checked, recordRet() takes
 * over the partners of an errand already running there and opens the layout, and build() fills it.
 * Taps on the roster or the squad change `selection_` and then call flushSquad(), which works out
 * power, duration, share and pay anew. confirm() stores the errand last worked out there, and
 * savedRet() refreshes the list screen and closes the picker.
 */
#include "kiv/dispatch/UIPaiqian2.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/dispatch/UIPaiqian.h"
#include "logic/rules/Scenes.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/ZMaskLoading.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "派遣界面";
constexpr std::string_view kClip = "派遣界面2";
constexpr std::string_view kHeads = "HeadIco.zmc";
constexpr double kMaskAlpha = 0.5;
constexpr double kFadeInSeconds = 1;
constexpr double kFadeOutSeconds = 0.5;
constexpr double kBarSeconds = 0.5;
constexpr int kHeadColumns = 2;
constexpr int kOwnedPartners = 0;
constexpr double kHeadScale = 0.5;
constexpr int kDropSlots = 5;
constexpr uint32_t kEnough = 0xFFFFFF;
constexpr uint32_t kShort = 0xFF0000;
// These label the shares 0.2, 0.5 and 1 of PaiqianLogic::kBoxShares and must match them in order
// and number: build() counts the boxes by this array, flushSquad() by the shares.
constexpr std::string_view kBoxTips[] = {"20%", "50%", "100%"};
constexpr std::string_view kBusyTip = "该伙伴正在执行别的派遣任务中...";

/// Scales a head so that its card fills the box: a portrait may reach beyond the card.
void fitHead(const Ref<HeadItem>& head, const Rect& box) {
    const auto card = findChild(head->initZM, "品质背景");
    const Rect drawn = card ? card->getBounds(head) : head->getBounds(head);
    // An empty card would lead to a division by zero below.
    if (!(drawn.width > 0) || !(drawn.height > 0)) return;
    // The smaller ratio keeps the whole card inside: a card of 120 by 100 in a box of 60 by 80
    // gets min(0.5, 0.8) = 0.5. It is then 60 by 50, and the 30 left in height are split into 15
    // above and below. The card's own offset is scaled and subtracted, as it need not start at the
    // head's origin.
    const double scale = std::min(box.width / drawn.width, box.height / drawn.height);
    head->setScale(scale);
    head->setPosition(box.x - drawn.x * scale + (box.width - drawn.width * scale) / 2,
                      box.y - drawn.y * scale + (box.height - drawn.height * scale) / 2);
}

std::string slotName(std::string_view kind, int n) {
    return fmt::format("内容/{}{}", kind, n);
}

}  // namespace

Ref<UIPaiqian2> UIPaiqian2::instance;

Ref<UIPaiqian2> UIPaiqian2::getInstance() {
    return Util::managedInstance(instance);
}

// Opening.

Value UIPaiqian2::show(const Value& entry) {
    // `o` is set from the first call on, so a second call is turned away even while the record is
    // still being checked and nothing is showing.
    if (isShowing() || isDispose() || o.isPresent()) return Value(this);
    o = entry;
    star = o.opt("star").toInt();
    const Ref<UIPaiqian2> self = this;
    SaveLogic::getInstance()->checkServerVerFromKey(PaiqianLogic::kRecordKey, Function([self] {
                                                        if (!self->isDispose()) self->recordRet();
                                                    }));
    return Value(this);
}

void UIPaiqian2::recordRet() {
    pqData = PaiqianLogic::readAll();
    const double now = ZSetTimeout::getNow();
    const Value own = pqData.opt(o["sceneID"].toKey());
    // Only an errand still running fills the squad in advance; after a finished one the picker
    // starts empty.
    if (PaiqianLogic::isRunning(own, now)) {
        for (const Value& id : own.opt("arr").items()) {
            const Value soul = RoleInfo::getInstance()->getSoul(id.str());
            // Skips ids without a soul record and keeps a partner from being entered twice.
            if (soul.isRecord() && !isChosen(soul)) selection_.push_back(soul);
        }
    }
    // The heads of the roster come from their own library, which is asked for first.
    ZAssetManager::load(std::string(kHeads), "ui", nullptr);
    open({.layout = std::string(kLayout),
          .clip = std::string(kClip),
          .maskAlpha = kMaskAlpha,
          .entry = kit::Entry::fadeWhole,
          .fadeSeconds = kFadeOutSeconds,
          .fadeInSeconds = kFadeInSeconds,
          .isRegistered = false,
          .isSceneBound = true});
}

void UIPaiqian2::build() {
    ui()->onClick("关闭/close_btn_弹动", bind(&UIPaiqian2::close));
    const auto content = ui()->child<ZClip>("内容");
    const Rect box = areaRect(content->getCurrAreaById(Value("选择")));
    heads_ = make<HeadSelect>(kHeadColumns, kOwnedPartners, kHeadScale, Value(""));
    heads_->setPosition(box.x, box.y);
    heads_->setSize(box.width, box.height);
    content->addChild(heads_);
    listen(heads_, HeadSelect::EVENT_HEAD_INIT_FIN, bind(&UIPaiqian2::headBuilt));
    listen(heads_, HeadSelect::EVENT_HEAD_SELECT, bind(&UIPaiqian2::headTapped));

    data = PaiqianLogic::sceneRow(o.opt("sceneID"));
    // Without the scene's row `hasRow_` stays false, and flushSquad(), touchHandle() and enter()
    // go by that. Only the roster and the close button are set up then.
    if (!data) return;
    hasRow_ = true;
    setChildText(content, "title_txt", data.opt("name").isPresent() ? data["name"] : data.opt("sceneid"));
    if (const auto stars = findChild<Sprite>(content, "星")) {
        const std::string shown = fmt::format("星{}", star);
        // Shows just the child named after the star count, "星2" for 2.
        for (const auto& child : stars->children()) child->setVisible(child->name == shown);
    }
    // Has to be known before flushSquad() runs, which divides by it and colours the squad's power
    // by it.
    required_ = PaiqianLogic::requiredPower(data);
    setChildText(content, "敌方战力_txt", Util::formatShowNum(required_));
    flushEstimate();
    listenToChild(content, "按钮_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIPaiqian2::confirm));
    for (int n = 1; n <= static_cast<int>(std::size(kBoxTips)); ++n) {
        const auto box = findChild(ui(), slotName("宝箱", n));
        if (!box) continue;
        box->setTouchable(true);
        listen(box, TouchEvent::TOUCH, bind(&UIPaiqian2::touchHandle));
        setChildText(box, "tip_txt", kBoxTips[n - 1]);
    }
    for (int n = 1; n <= PaiqianLogic::kMaxPartners; ++n) {
        if (const auto slot = findChild(ui(), slotName("头像", n)))
            listen(slot, TouchEvent::TOUCH, bind(&UIPaiqian2::touchHandle));
    }
    flushSquad();
    PaiqianLogic::fillDropSlots(content, PaiqianLogic::previewDrops(data, star));
    for (int n = 1; n <= kDropSlots; ++n) {
        if (const auto slot = PaiqianLogic::dropSlot(content, n)) {
            slot->setTouchable(true);
            listen(slot, TouchEvent::TOUCH, bind(&UIPaiqian2::touchHandle));
        }
    }
}

void UIPaiqian2::enter() {
    ui()->setPosition(restingPlace());
    // The whole picker fades in, its backdrop with it; without its scene's row it shows at once.
    if (hasRow_) kit::Screen::enter();
}

// The roster.

bool UIPaiqian2::isChosen(const Value& soul) const {
    return std::ranges::any_of(selection_, [&](const Value& each) { return each.same(soul); });
}

// Looks at the errands of every scene, this one included, unlike busyElsewhere().
bool UIPaiqian2::isAway(std::string_view id) const {
    const double now = ZSetTimeout::getNow();
    for (const Value& record : pqData.items()) {
        if (!PaiqianLogic::isRunning(record, now)) continue;
        for (const Value& each : record.opt("arr").items()) {
            if (each.equalsText(id)) return true;
        }
    }
    return false;
}

Value UIPaiqian2::busyElsewhere() const {
    const Value busy = Value::list();
    const double now = ZSetTimeout::getNow();
    const std::string own = o["sceneID"].str();
    for (const auto& [scene, record] : pqData.entries()) {
        // Leaves this scene's own errand out, because its partners are in `selection_` to begin
        // with and may be taken off.
        if (scene.view() == own || !PaiqianLogic::isRunning(record, now)) continue;
        for (const Value& id : record.opt("arr").items()) {
            const Value soul = RoleInfo::getInstance()->getSoul(id.str());
            if (soul.isRecord() && !busy.as<List>()->contains(soul)) busy.push(soul);
        }
    }
    return busy;
}

void UIPaiqian2::headBuilt(const Event& event) {
    const auto head = event.data.as<HeadItem>();
    if (head && isAway(head->sid)) head->setPaiqian(true);
}

void UIPaiqian2::headTapped(const Event& event) {
    const auto head = event.data.as<HeadItem>();
    if (!head) return;
    const Value soul = head->o();
    if (!soul.isRecord()) return;
    // Partners of this scene's running errand are marked as away too, but being chosen they pass,
    // so that a tap can take them off.
    if (head->paiqian() && !isChosen(soul)) {
        Util::showTip(kBusyTip);
        return;
    }
    pick(soul);
}

// A tap toggles the partner. With three already chosen a further one is not added, and the squad
// is merely drawn again.
void UIPaiqian2::pick(const Value& soul) {
    if (isChosen(soul)) {
        std::erase_if(selection_, [&](const Value& each) { return each.same(soul); });
    } else if (selection_.size() < PaiqianLogic::kMaxPartners) {
        selection_.push_back(soul);
    }
    flushSquad();
}

// The squad and what follows from it.

void UIPaiqian2::flushSquad() {
    if (!ui() || !hasRow_) return;
    const auto content = ui()->child<ZClip>("内容");
    content->setTouchable(true);
    // All slots are cleared first because the others move up when a partner leaves: with A, B and
    // C chosen, removing A puts B in slot 1 and C in slot 2 and leaves slot 3 empty.
    for (int n = 1; n <= PaiqianLogic::kMaxPartners; ++n) {
        const auto slot = findChild<Sprite>(ui(), slotName("头像", n));
        if (!slot) continue;
        if (const auto head = findChild(slot, "ico")) slot->removeChild(head, /*dispose=*/true);
        setChildVisible(slot, "tip_txt", true);
    }
    // Starts with the partners away elsewhere; the loop adds the chosen ones, so the roster gets
    // both in one list.
    const Value busy = busyElsewhere();
    power_ = 0;
    for (int i = static_cast<int>(selection_.size()) - 1; i >= 0; --i) {
        const Value soul = selection_[i];
        if (!busy.as<List>()->contains(soul)) busy.push(soul);
        // Works on a copy, so that the changed `group` does not reach the player's own partner.
        const Value fighter = soul.deepCopy();
        fighter.set("group", "-1");
        power_ += Util::callPlugin("getFightingCapacity", fighter).toInt();
        const auto slot = findChild<Sprite>(ui(), slotName("头像", i + 1));
        if (!slot) continue;
        // Measured before the new head is added, which would otherwise count towards the slot's
        // bounds.
        const Rect box = slot->getBounds(slot);
        const auto head = make<HeadItem>(Value::record({{"id", soul["id"]}}), nullptr);
        head->name = "ico";
        fitHead(head, box);
        slot->addChild(head);
        slot->setTouchable(true);
        setChildVisible(slot, "tip_txt", false);
    }
    if (heads_) heads_->setPaiqianList(busy);

    if (const auto own = findChild<ZTextField>(content, "我方战力_txt")) {
        own->setText(Util::formatShowNum(power_));
        own->setColor(power_ >= required_ ? kEnough : kShort);
    }
    // Divides as doubles, since whole numbers would lose the fraction: 500 of 1000 is 0.5. If
    // nothing is required the result is infinite or NaN, and errandOf() has an answer for both.
    errand_ = PaiqianLogic::errandOf(static_cast<double>(power_) / required_);
    hasErrand_ = true;
    if (const auto bar = findChild(content, "完成度")) {
        // The full width is read only once, before the first tween changes it. Of a width of 300,
        // a share of 0.5 then gives 150, however often the squad changes.
        if (std::isnan(barWidth_)) barWidth_ = bar->width();
        // Otherwise two tweens would pull at the same width after quick taps.
        Tween::cancel(barTween_);
        barTween_ = Tween::to(Value(bar), kBarSeconds, {{"width", barWidth_ * errand_.bl}},
                              {.transition = "easeOut"});
    }
    for (int n = 1; n <= static_cast<int>(std::size(PaiqianLogic::kBoxShares)); ++n) {
        // "ico2" shows while the box is out of reach: at a share of 0.5 it is hidden on boxes 1
        // and 2 and stays on box 3.
        if (const auto box = findChild(ui(), slotName("宝箱", n)))
            setChildVisible(box, "ico2", !(errand_.bl >= PaiqianLogic::kBoxShares[n - 1]));
    }
    flushEstimate();
    setChildText(content, "时间_txt", "需要时长 : " + PaiqianLogic::durationText(errand_.ms));
    // No power, as with an empty squad, means nothing to send, so the button goes away.
    setChildVisible(content, "按钮_btn_弹动", power_ != 0);
}

void UIPaiqian2::flushEstimate() {
    const auto content = ui()->child("内容");
    // build() calls this once before the first flushSquad(), when there is no errand yet, and the
    // pay then shows as +0.
    const double share = hasErrand_ ? errand_.bl : 0;
    setChildText(content, "money_txt", fmt::format("+{}", PaiqianLogic::gold(data, star, share)));
    setChildText(content, "exp_txt", fmt::format("+{}", PaiqianLogic::exp(data, star, share)));
}

// Touches on the boxes, the squad and the drops.

void UIPaiqian2::touchHandle(const Event& event) {
    // The cast holds because this handler is attached to TouchEvent::TOUCH alone. It serves boxes,
    // squad slots and drop slots, and tells them apart by the name of the object it was attached
    // to.
    const auto& touched = static_cast<const TouchEvent&>(event);
    const auto slot = event.currentTarget.as<DisplayObject>();
    if (!slot || !touched.getTouch(slot, TouchPhase::began) || !hasRow_) return;
    const std::string& name = slot->name;
    if (name.starts_with("宝箱")) {
        // Reads the digits after the prefix: "宝箱2" gives 2 and so `boxes[1]`. A scene with fewer
        // box texts than boxes leaves the later ones without a preview.
        const int n = toInt(toNumber(name.substr(std::string_view("宝箱").size())));
        const std::vector<std::string> boxes = text::split(data.opt("rewardpa2").str(), ";");
        if (n < 1 || n > static_cast<int>(boxes.size())) return;
        guardQuietly([&] {
            const Value drawn = Util::getPropByStr(boxes[n - 1]);
            if (drawn.size() > 0) Util::callPlugin("uiShowProp", drawn, nullptr, "派遣宝箱奖励");
        });
        return;
    }
    if (name.starts_with("头像")) {
        const auto head = findChild<HeadItem>(slot, "ico");
        if (!head) return;
        const Value soul = head->o();
        // The head in the slot was made from a record with nothing but the id, so the match goes
        // by id and not by same().
        std::erase_if(selection_, [&](const Value& each) { return each["id"].equals(soul.opt("id")); });
        flushSquad();
        return;
    }
    // fillDropSlots() clears `obj` on unused slots, so a tap on one of them does nothing.
    if (const auto cell = slot.as<ZClip>(); cell && cell->obj.isPresent())
        Util::callPlugin("showPropTip", cell->obj);
}

// Sending the squad.

void UIPaiqian2::confirm() {
    if (selection_.empty()) return close();
    if (isClosing() || !hasRow_) return;
    // Read once, so that `timeout` and `startTime` lie exactly the errand's duration apart.
    const double now = ZSetTimeout::getNow();
    const Value record =
        Value::record({{"timeout", now + errand_.ms}, {"bl", std::min(errand_.bl, 1.0)}, {"startTime", now}});
    const Value ids = Value::list();
    // Stored in the reverse of the order they were picked: A, B, C becomes C, B, A.
    for (auto soul = selection_.rbegin(); soul != selection_.rend(); ++soul) ids.push((*soul)["id"]);
    record.set("arr", ids);
    const Value own = pqData.opt(o["sceneID"].toKey());
    // The new record replaces the scene's old one, so the day's count and its end have to be
    // carried over or they would be lost.
    if (own.isRecord()) {
        if (own.opt("num").isPresent()) record.set("num", own["num"]);
        if (own.opt("numTimeout").isPresent()) record.set("numTimeout", own["numTimeout"]);
    }
    // The negated comparison also covers a missing end. A stored `num` of 2 becomes 3 while its
    // end lies ahead; once that has passed, the count is dropped and starts again at 1 with a new
    // end.
    if (!(record.opt("numTimeout").toNumber() > now)) {
        record.remove("num");
        record.set("numTimeout", Util::getTimeout("4", 24));
    }
    record.set("num", record.opt("num").isPresent() ? record["num"].toInt() + 1 : 1);
    ZMaskLoading::getInstance()->show({}, std::string("正在保存状态，请稍后..."));
    Util::saveSDK("派遣", Value::record({{"场景ID", o["sceneID"]}}));
    // Keeps a second tap from starting another save while this one is under way.
    setTouchable(false);
    const Ref<UIPaiqian2> self = this;
    GameUtil::savePaiqianData(o["sceneID"].str(), record, Function([self] { self->savedRet(); }));
}

void UIPaiqian2::savedRet() {
    ZMaskLoading::getInstance()->close();
    // The list screen reads the record again by itself, so this has to wait until the save has
    // answered.
    if (UIPaiqian::instance) UIPaiqian::instance->flush();
    close();
}

void UIPaiqian2::forget() {
    // The tween would otherwise go on setting the width of a bar whose screen is being taken down.
    Tween::cancel(barTween_);
    if (heads_) heads_->dispose();
    heads_ = nullptr;
    o = nullptr;
    data = nullptr;
    pqData = nullptr;
    selection_.clear();
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
