/*
 * Shows the hero's worn equipment, fight-bag slots, portrait, attributes and bag grid. show()
 * holds the hero and the map and opens the layout; build() fills it and ends in ready(), which
 * tells the HUD, starts the listeners and runs the caller's callback. enter() slides the layout
 * in, and role changes ask for a flush, with refresh() redrawing slots, figures and grid. close()
 * gives control back before leave() fades everything out, and the end of that fade disposes the
 * screen. forget() clears what is still pending.
 */
#include "kiv/UIShowBag.h"

#include <cmath>

#include <fmt/format.h>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/kit/ItemCell.h"
#include "kiv/shop/UIBuyDiamond.h"
#include "logic/rules/Presentation.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"
#include "ui/book/Handbook.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UIShowBag";
constexpr std::string_view kPicture = "lico";
constexpr int kBagMode = 1;
constexpr int kTakeOffMode = 4;
constexpr int kDefaultMode = -1;
constexpr int kPartnerSlot = 5;
constexpr double kDimAlpha = 0.8;
constexpr double kDimSeconds = 1;
/// How far above its place the layout starts and ends, in units of `powerScale`.
constexpr double kLift = 50;
constexpr double kEnterDelay = 0.1;
constexpr double kEnterSeconds = 1;
constexpr double kPortraitDelay = 0.5;
constexpr double kPortraitSeconds = 0.5;
constexpr double kPortraitShift = 100;
constexpr double kLeaveSeconds = 0.5;
/// Slot pictures wait for the layout's entrance, on the game clock.
constexpr double kPictureDelayMs = 1000;
constexpr int kCellsPerRow = 5;
constexpr int kRows = 10;

/// The number after a slot name's two-letter prefix ("i_3" is 3).
int slotNumber(const std::string& name) {
    // A name of two characters or fewer gives 0, and so does a rest that does not start with a
    // number, as std::atoi returns 0 for it.
    return name.size() > 2 ? std::atoi(name.c_str() + 2) : 0;
}

/// An equipment record's data row: its own `data`, else the item row when it has a count, else the
/// equipment row.
Value equipRow(const Value& record) {
    const auto role = RoleInfo::getInstance();
    if (record.opt("data").truthy()) return record["data"];
    if (record.opt("num").isPresent()) return role->prop.opt(record.opt("itemId").toKey());
    return role->getEquipData(record);
}

void releasePicture(const Ref<ZClip>& slot) {
    // The old picture is disposed as well as removed; a slot without one is left alone.
    if (const auto old = findChild(slot, kPicture)) slot->removeChild(old, /*dispose=*/true);
}

/// A figure cut to a whole number; a missing one is 0.
long long whole(double value) {
    // Truncation goes towards zero, so 12.9 gives 12 and -0.5 gives 0. The finite check has to
    // come first, since casting NaN or infinity to an integer is undefined.
    return std::isfinite(value) ? static_cast<long long>(std::trunc(value)) : 0;
}

long long whole(const Value& value) {
    return whole(value.toNumber());
}

}  // namespace

Ref<UIShowBag> UIShowBag::instance;

Ref<UIShowBag> UIShowBag::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowBag::show(const Function& showFin) {
    // A disposed screen answers nullptr before anything is stored or held for it.
    if (isDispose()) return nullptr;
    GameUtil::tipsType = kBagMode;
    // Kept until ready() takes it: at once when the layout stands already, otherwise at the end of
    // build().
    showFin_ = showFin;
    // The hold begins before open(), so it exists even if build() never runs; forget() relies on
    // mapHeld_ to undo it for the map.
    giveControl(false);
    // With the layout standing, a second show() tells the HUD and runs the new callback without
    // building or animating again.
    if (ui()) {
        ready();
        return Value(this);
    }
    open({.layout = std::string(kLayout),
          .maskAlpha = kDimAlpha,
          .maskFadeSeconds = kDimSeconds,
          .entry = kit::Entry::fade,
          .isSceneBound = true});
    return Value(this);
}

// Stops or restarts the hero and switches the map's touches, skipping whichever is absent.
// mapHeld_ notes the hold even when there is no map yet, which is why forget() looks the map up
// again.
void UIShowBag::giveControl(bool isOn) {
    if (const auto hero = RoleInfo::getInstance()->user().as<BasicPerson>())
        isOn ? hero->contralStart() : hero->contralStop();
    if (const auto map = ShowMapLogic::instance) map->setTouchable(isOn);
    mapHeld_ = !isOn;
}

void UIShowBag::build() {
    // The dimmer only darkens; the layout takes the touches.
    if (mask()) mask()->setTouchable(false);
    ui()->name = "UIShowBag";
    ui()->onClick("close_btn_弹动", bind(&UIShowBag::closeFun));
    const auto content = ui()->child<ZClip>("内容");
    // With the delay on, an empty slot is finished at once, while an occupied one is cleared now
    // and gets its picture kPictureDelayMs later.
    eachSlot("e_", [this](const Ref<ZClip>& slot) { initIco(slot, true); });
    eachSlot("i_", [this](const Ref<ZClip>& slot) { initItemIco(slot, true); });

    const Value box = content->getCurrAreaById("内容");
    // The grid takes its place and size from this area, so a layout without it cannot be built.
    if (box.isAbsent()) fail("No area \"内容\" in {}", kLayout);
    const Rect area = areaRect(box);
    uibg_ = make<UIBag>();
    uibg_->setPosition(area.x, area.y);
    uibg_->setWidth(area.width);
    uibg_->setHeight(area.height);
    content->addChild(uibg_);
    uibg_->show(nullptr, kCellsPerRow, kRows, true, 0);

    lh_ = needChild<ZClip>(content, "立绘");
    // Adding a child that is already there moves it to the front, so the portrait ends up above
    // the grid added just before. The attributes panel is raised inside the portrait in the same
    // way.
    content->addChild(lh_);
    // Drawn over the grid, the portrait must not take the touches meant for it.
    lh_->setTouchable(false);
    propertyZM_ = findChild<ZClip>(lh_, "属性");
    if (propertyZM_) {
        lh_->addChild(propertyZM_);
        propertyZM_->setTouchable(false);
    }
    flushProperty();
    ready();
}

void UIShowBag::ready() {
    if (const auto shop = UIBuyDiamond::instance) shop->close();
    if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
    // ready() runs again for a show() on an open screen; without this flag the listeners would be
    // added a second time and one role change would flush twice.
    if (!isListening_) {
        isListening_ = true;
        const auto role = RoleInfo::getInstance();
        listen(role, RoleInfo::EVENT_DATA_CHANGE, Function([this] { flush(0); }));
        listen(role, RoleInfo::EVENT_MODIFY_PROP, Function([this] { flush(0); }));
    }
    // Emptied before the call, so the callback cannot run twice and may itself call show() with a
    // new one without losing it.
    const Function showFin = std::exchange(showFin_, nullptr);
    if (showFin) guardQuietly([&] { showFin(); });
}

void UIShowBag::enter() {
    ui()->setAlpha(0);
    // With a powerScale of 2 the layout starts at y = -100 and comes down to 0.
    ui()->setPosition(0, -kLift * Util::powerScale);
    playTween(Tween::to(Value(ui()), kEnterSeconds, {{"x", 0}, {"y", 0}, {"alpha", 1}},
                        {.delay = kEnterDelay, .onComplete = bind(&UIShowBag::showBagItems)}));
    showPortrait();
}

// The portrait moves inside the layout on a tween of its own: it starts after 0.5 s and settles at
// 1.0 s, just ahead of the layout, which starts after 0.1 s and settles at 1.1 s.
void UIShowBag::showPortrait() {
    // The resting x must be read before the shift, as it is the tween's target: a portrait resting
    // at 200 starts at 300 and slides back to 200.
    portraitX_ = lh_->x();
    lh_->setAlpha(0);
    lh_->setX(portraitX_ + kPortraitShift);
    portraitTween_ = Tween::to(Value(lh_), kPortraitSeconds, {{"x", portraitX_}, {"alpha", 1}},
                               {.transition = "easeOutBack", .delay = kPortraitDelay});
}

void UIShowBag::showBagItems() {
    // Reached from the end of the entrance and from refresh(); forget() drops the grid, so it may
    // be gone.
    if (uibg_ && !isDispose()) uibg_->show(nullptr, kCellsPerRow, kRows, false, 0);
}

// Slots.

void UIShowBag::eachSlot(std::string_view prefix, const std::function<void(const Ref<ZClip>&)>& work) const {
    // Slots are known by name alone: "e_" marks worn equipment and "i_" the fight bag. Children
    // that are not ZClips are passed over.
    const auto content = ui()->child<ZClip>("内容");
    for (const auto& child : content->children()) {
        const auto slot = child.as<ZClip>();
        if (slot && slot->name.starts_with(prefix)) work(slot);
    }
}

void UIShowBag::later(const Function& work) {
    // The strong reference keeps the screen alive until the timer runs or is cleared, so its state
    // can still be checked then. The timer goes into timers_ for forget() to clear.
    const Ref<UIShowBag> self = this;
    timers_.push_back(Value(ZSetTimeout::setTimeout(Function([self, work] {
                                                        if (!self->isDispose() && self->ui()) work();
                                                    }),
                                                    kPictureDelayMs)));
}

void UIShowBag::initIco(const Ref<ZClip>& slot, bool isDelayed) {
    // The slot is emptied and made untouchable first, so that during the delay a tap cannot open
    // the record it held before.
    slot->obj = nullptr;
    for (const auto& child : slot->children()) {
        if (child->name.starts_with("e_")) child->setVisible(false);
    }
    setChildVisible(slot, "选中", false);
    setChildVisible(slot, "num_txt", false);
    setChildVisible(slot, "品质", false);
    slot->setTouchable(false);
    const Value owned = RoleInfo::getInstance()->equip();
    // Position 3 belongs to slot "e_3". The walk starts at the end, so if two records claimed one
    // position, the later in the list would be shown.
    for (int i = owned.size() - 1; i >= 0; --i) {
        const Value record = owned[i];
        if (!record.opt("position").truthy() || "e_" + record["position"].toText() != slot->name) continue;
        // A delayed picture looks at the records again when it comes, so a change meanwhile is not undone.
        if (isDelayed) return later(Function([this, slot] { initIco(slot, false); }));
        return showIco(slot, record);
    }
    // Nothing is worn here: the child that bears the slot's own name, hidden above with the other
    // "e_" children, comes back as the empty mark.
    releasePicture(slot);
    setChildVisible(slot, slot->name, true);
}

void UIShowBag::showIco(const Ref<ZClip>& slot, const Value& record) {
    const Value row = equipRow(record);
    if (!row) return;
    const auto role = RoleInfo::getInstance();
    // touchHandle() reads the record back from the slot.
    slot->obj = record;
    kit::placePicture(slot, kPicture, {row.opt("model").toText(), "res/prop", row.opt("color")}, 2);
    const int quality = role->getEquipQuality(record, {}, row);
    const auto marks = findChild<Sprite>(slot, "品质");
    // Quality 4 shows the mark "q_4" and hides its siblings. A quality without a mark leaves the
    // whole group hidden, as initIco() set it.
    if (marks && findChild(marks, fmt::format("q_{}", quality))) {
        const std::string shown = fmt::format("q_{}", quality);
        for (const auto& child : marks->children()) child->setVisible(child->name == shown);
        marks->setVisible(true);
    }
    // A record with a count shows the count; one without shows its level, so level 12 reads "12级".
    const std::string count = record.opt("num").isPresent()
                                  ? record["num"].toText()
                                  : fmt::format("{}级", role->getEquipLevel(record, {}, row));
    setChildText(slot, "num_txt", count);
    setChildVisible(slot, "num_txt", true);
    slot->setTouchable(true);
    // The same slot is drawn on each refresh, so the former listener has to go or one tap would be
    // handled several times.
    slot->removeEventListeners(TouchEvent::TOUCH);
    slot->addEventListener(TouchEvent::TOUCH, bind(&UIShowBag::touchHandle));
}

void UIShowBag::initItemIco(const Ref<ZClip>& slot, bool isDelayed) {
    setChildVisible(slot, "num_txt", false);
    setChildVisible(slot, "叉子", false);
    slot->obj = nullptr;
    slot->setTouchable(false);
    const int n = slotNumber(slot->name);
    // The fight bag is keyed by the slot number as text: slot "i_3" reads key "3".
    const Value entry = RoleInfo::getInstance()->getEquipItem().opt(Key(std::to_string(n)));
    if (!entry.isRecord()) return releasePicture(slot);
    // The delayed call starts over from the fight bag, so an item taken out meanwhile leaves an
    // empty slot.
    if (isDelayed) return later(Function([this, slot] { initItemIco(slot, false); }));
    showItemIco(slot, entry);
}

void UIShowBag::showItemIco(const Ref<ZClip>& slot, const Value& entry) {
    setChildVisible(slot, "叉子", false);
    const auto role = RoleInfo::getInstance();
    const bool isPartner = entry.opt("soulId").isPresent();
    bool isDead = false;
    Value row;
    // A soulId marks a partner, whose row comes from getMosterData() and whose picture is a head;
    // anything else is an item looked up in prop.
    if (isPartner) {
        const Value soul = role->getSoul(entry["soulId"].toText());
        if (!soul || !soul.opt("info").isRecord() || !soul["info"].opt("status").truthy()) {
            // A partner that was never captured cannot go into fights.
            role->getEquipItem().remove(Key(std::to_string(kPartnerSlot)));
            return releasePicture(slot);
        }
        isDead = soul.opt("isDie").truthy();
        row = role->getMosterData(entry["soulId"].toText());
    } else {
        row = role->prop.opt(entry.opt("itemId").toKey());
    }
    if (!row) return releasePicture(slot);
    slot->obj = entry;
    releasePicture(slot);
    // The background, measured in the slot's own coordinates, is the frame the picture is fitted
    // to. Without a "bg" the width stays 0 and the picture keeps the place and size that
    // placePicture() gave it.
    const Rect bounds = findChild(slot, "bg") ? findChild(slot, "bg")->getBounds(slot) : Rect{};
    const std::string model = row.opt("model").toText();
    const auto picture = kit::placePicture(
        slot, kPicture,
        {isPartner ? "头像_" + model : model, isPartner ? "res/head" : "res/prop", row.opt("color")});
    if (picture && bounds.width > 0) {
        picture->setPosition(bounds.x, bounds.y);
        picture->setWidth(bounds.width);
        picture->setHeight(bounds.height);
    }
    if (isPartner) {
        setChildVisible(slot, "num_txt", false);
        if (const auto cross = findChild(slot, "叉子"); cross && isDead) {
            // Raised to the front so that the cross of a dead partner lies over the head.
            slot->addChild(cross);
            cross->setVisible(true);
        }
    } else {
        setChildText(slot, "num_txt", entry.opt("num").isPresent() ? entry["num"].toText() : "");
        setChildVisible(slot, "num_txt", true);
    }
    slot->setTouchable(true);
    slot->removeEventListeners(TouchEvent::TOUCH);
    slot->addEventListener(TouchEvent::TOUCH, bind(&UIShowBag::touchHandle));
    // Raised last, or the new picture could cover the count.
    if (const auto count = findChild(slot, "num_txt")) slot->addChild(count);
}

// The record decides what opens: a soulId leads to the handbook, a count to the tips with the
// take-off answer, and anything else to the plain tips.
void UIShowBag::touchHandle(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    // Acts as the finger goes down; the later phases of the same touch are ignored.
    if (touch->phase != TouchPhase::began) return;
    const auto slot = event.currentTarget.as<ZClip>();
    if (!slot || !slot->obj.isRecord()) return;
    const Value record = slot->obj;
    if (record.opt("soulId").isPresent()) return Handbook::getInstance()->show(record["soulId"].toText());
    if (record.opt("num").isPresent()) {
        // unEquipItemRet() gets no arguments, so the slot is remembered here and its number read
        // from the name: "i_3" takes off number 3.
        currShowItem_ = slot;
        Util::callPlugin("uiTips", record, kTakeOffMode, bind(&UIShowBag::unEquipItemRet));
        return;
    }
    Util::callPlugin("uiTips", record, kDefaultMode, Function());
}

void UIShowBag::unEquipItemRet() {
    if (currShowItem_) RoleInfo::getInstance()->unEquipItemNum(slotNumber(currShowItem_->name));
}

// Attributes.

void UIShowBag::flushProperty() {
    if (!propertyZM_) return;
    const auto role = RoleInfo::getInstance();
    const auto panel = propertyZM_;
    setChildText(panel, "name_txt", role->roleName());
    setChildText(panel, "lv_txt", fmt::format("等级: {}", role->level()));
    setChildText(panel, "exp_txt", fmt::format("经验: {}/{}", whole(role->curExp()), whole(role->exp())));
    if (const auto bar = findChild(panel, "exp")) {
        // The full width is read once, before the first resize; -1 marks it as unread. Reading it
        // again later would take the shortened bar for the full one. With a full width of 200, 30
        // of 120 experience gives 50, and a target of 0 gives an empty bar instead of a division
        // by zero.
        if (maxExpW_ < 0) maxExpW_ = bar->width();
        bar->setWidth(role->exp() > 0 ? maxExpW_ * role->curExp() / role->exp() : 0);
    }

    Value fight = role->getFightData();
    if (Util::plugin("formatFightData")) {
        guard("formatFightData:", [&] {
            const Value formatted = Util::callPlugin("formatFightData", fight);
            // Any result other than a record leaves the role's own figures in use.
            if (formatted.isRecord()) fight = formatted;
        });
    }
    // From here on fight is a record, so a missing figure is printed as 0 by whole().
    if (!fight.isRecord()) fight = Value::record();
    if (fight.opt("maxHP").isAbsent()) fight.set("maxHP", fight.opt("hp"));
    setChildText(panel, "hp_txt", fmt::format("生命: {}/{}", whole(fight.opt("hp")), whole(fight["maxHP"])));
    setChildText(panel, "atk_txt",
                 fmt::format("攻击: {}-{}", whole(fight.opt("minAtk")), whole(fight.opt("maxAtk"))));
    setChildText(panel, "def_txt", fmt::format("防御: {}", whole(fight.opt("def"))));
    setChildText(panel, "crit_txt", fmt::format("暴击: {}%", whole(fight.opt("crit"))));
    setChildText(panel, "btdef_txt", fmt::format("护甲防御: {}", whole(fight.opt("btdef"))));

    const double armor = static_cast<double>(whole(fight.opt("armor")));
    const auto stage = ShowCurrScriptLogic::instance;
    const double damage = stage ? static_cast<double>(stage->getFightObj("batiDisableNum").toInt()) : 0;
    const double decay = fight.opt("batiDecay").toNumber();
    // Armour shrinks by batiDecay percent for each point of batiDisableNum, rounded up: armour
    // 200, 3 points and a decay of 5 lose 200 / 100 * 3 * 5 = 30, shown as 170/200. Without a
    // stage the points are 0 and nothing is lost, and the result never falls below 0.
    const double lost = std::isfinite(decay) ? std::ceil(armor / 100 * damage * decay) : 0;
    const double current = std::max(0.0, armor - lost);
    setChildText(panel, "armor_txt", fmt::format("护甲: {}/{}", whole(current), whole(armor)));
}

// Refresh and closing.

void UIShowBag::refresh() {
    if (!ui() || isDispose()) return;
    // No delay here: a change in the role's data is drawn straight away.
    eachSlot("e_", [this](const Ref<ZClip>& slot) { initIco(slot, false); });
    eachSlot("i_", [this](const Ref<ZClip>& slot) { initItemIco(slot, false); });
    flushProperty();
    showBagItems();
}

void UIShowBag::closeFun() {
    close();
}

void UIShowBag::close() {
    // Without a layout there is nothing to fade, so the screen is disposed directly.
    if (!ui()) return dispose();
    // leave() makes the layout untouchable, so this also turns away a second close() during the
    // fade.
    if (!ui()->touchable() || isDispose()) return;
    // Control returns before beginClose() is asked, so it is given back even if that refuses. It
    // also clears mapHeld_, leaving forget() no hold to undo.
    giveControl(true);
    if (!beginClose()) return;
    startLeaving();
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    // As the hero screen does: a listener finds the map HUD out of bag mode.
    sendClose();
    finishClose();
}

void UIShowBag::leave() {
    ui()->setTouchable(false);
    if (mask()) maskTween_ = Tween::to(Value(mask()), kLeaveSeconds, {{"alpha", 0}});
    if (lh_) {
        // The entrance may still be running; two tweens would pull the portrait's x and alpha in
        // opposite directions.
        Tween::cancel(portraitTween_);
        portraitTween_ =
            Tween::to(Value(lh_), kLeaveSeconds, {{"x", lh_->x() + kPortraitShift}, {"alpha", 0}});
    }
    // The layout returns to the height enter() started from, and the end of this tween disposes
    // the screen.
    playTween(Tween::to(Value(ui()), kLeaveSeconds,
                        {{"x", 0}, {"y", -kLift * Util::powerScale}, {"alpha", 0}},
                        {.onComplete = bind(&UIShowBag::dispose)}));
}

void UIShowBag::forget() {
    // A waiting timer holds a reference to this screen, so clearing it also lets the screen go.
    for (const Value& timer : timers_) ZSetTimeout::clearTimeout(timer);
    timers_.clear();
    Tween::cancel(portraitTween_);
    Tween::cancel(maskTween_);
    // A disposal without a close (a stage change) gives the map its touches back.
    if (mapHeld_) {
        if (const auto map = ShowMapLogic::instance) map->setTouchable(true);
        mapHeld_ = false;
    }
    uibg_ = nullptr;
    lh_ = nullptr;
    propertyZM_ = nullptr;
    currShowItem_ = nullptr;
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
