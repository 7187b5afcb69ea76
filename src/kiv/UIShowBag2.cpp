/*
 * Shows the equipment, stars, attributes, portrait and tabbed bag of the hero or of one partner.
 * The head list chooses the character; refresh() reads that choice into who_, where null stands
 * for the hero, collects the figures in a Shown and passes them to the draw methods. Role changes,
 * head selections and deployment all lead to a flush, while tabs refill the grid alone. build()
 * measures the layout once into first_, and later placing starts from those numbers. Portraits
 * load asynchronously and are matched against portraitModel_ when they arrive.
 */
#include "kiv/UIShowBag2.h"

#include <cmath>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/UIQiming.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIUtil.h"
#include "kiv/kit/ItemCell.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "kiv/shop/UIBuyDiamond.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/UIBag.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UIShowBag2";
constexpr int kSlots = 6;
constexpr int kPartnerBaseSlots = 5;
constexpr Key kPartnerSlot = "5";
constexpr int kMostStars = 5;
constexpr double kDimAlpha = 0.5;
constexpr double kDimSeconds = 1;
constexpr double kEnterSeconds = 1;
constexpr double kEnterDelay = 0.1;
constexpr double kLeaveSeconds = 0.5;
/// How far above its place the layout starts and ends, in units of `powerScale`.
constexpr double kLift = 50;
constexpr double kBarSeconds = 1;
constexpr double kTabSeconds = 1;
constexpr double kTabScale = 1.2;
constexpr double kTabY = 70;
constexpr double kTabChosenY = 80;
constexpr int kCellsPerRow = 5;
constexpr int kRows = 10;
constexpr double kCellScale = 1.5;
constexpr double kHeadScale = 0.4;
constexpr int kDefaultFightNum = 3;
constexpr int kHeroHeadQuality = 5;

/// The bag tabs and the item-table types each lists.
bool isConsumable(double type) {
    // These types go under the tab "消耗品"; tabEntries() puts any other type under "素材".
    return type == 4 || type == 5 || type == 6;
}

std::string twoPlaces(const Value& value) {
    return fmt::format("{:.2f}", value.toNumber());
}

/// The row's picture in a slot clip, at `index`.
void pictureIn(const Ref<ZClip>& clip, const Value& row, std::string_view dir, int index) {
    // Without a row or a model an empty name is passed, still under the child name "dl", so a slot
    // being emptied takes the same path as one being filled.
    const std::string model = row && row.opt("model").isPresent() ? row["model"].toText() : "";
    kit::placePicture(clip, "dl", {model, dir, row ? row.opt("color") : Value()}, index);
}

int nextStarCost(int star) {
    // The key names the star to be reached: star 2 reads "星级3". The cap at 4 keeps the key at
    // "星级5" for a character that already has five.
    return Util::staticObj.opt(fmt::format("星级{}", std::min(star, 4) + 1)).toInt();
}

// The recruiting tutorial closes the bag through it.
const auto kMembers =
    defineClass<UIShowBag2, Sprite>("kiv.UIShowBag2").method("closeFun", &UIShowBag2::closeFun);
}  // namespace

Ref<UIShowBag2> UIShowBag2::instance;

Ref<UIShowBag2> UIShowBag2::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowBag2::show(const Function& showFin, const Value& soulId) {
    if (isDispose()) return nullptr;
    if (ui() && !ui()->touchable()) {
        // Asked for while it fades out: this one goes at once and a new screen opens.
        dispose();
        // dispose() has to come first: forget() releases the shared instance, so that
        // getInstance() does not hand back this leaving screen.
        return getInstance()->show(showFin, soulId);
    }
    const auto role = RoleInfo::getInstance();
    // A missing id, or one the role has no soul for, becomes null and thus means the hero.
    soulId_ =
        soulId.isPresent() && !soulId.isNull() && role->getSoul(soulId.toText()) ? soulId : Value(nullptr);
    showFin_ = showFin;
    // The head list is addressed by the hero's job number as text or by a partner's soul id. Its
    // selection event leads to headSelectHandle().
    if (ui() && heads_) {
        // Open already: another character, without building anew.
        heads_->select(soulId_.isNull() ? Value(std::to_string(role->job())) : soulId_);
        callShowFin();
        return Value(this);
    }
    open({.layout = std::string(kLayout),
          .maskAlpha = kDimAlpha,
          .maskFadeSeconds = kDimSeconds,
          .isModal = true,
          .entry = kit::Entry::fade,
          .isSceneBound = true,
          .keepsPendingRefresh = true});
    return Value(this);
}

void UIShowBag2::build() {
    // The dim layer lets touches through to the full-screen layout.
    if (mask()) mask()->setTouchable(false);
    // With a stage 1000 wide and a padding of 20 the layout is 960 wide; enter() sets x to the
    // same padding, which leaves 20 free on either side.
    ui()->setWidth(Util::stageW - 2 * Util::uiPaddingX);
    ui()->setHeight(Util::stageH);
    ui()->name = "UIShowBag";
    if (const auto edge = ui()->optionalChild("边")) edge->setTouchable(false);
    ui()->onClick("close_btn_弹动", bind(&UIShowBag2::closeFun));
    const auto tabs = ui()->child("top_btnGroup");
    tabs->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&UIShowBag2::tabHandle));

    const Rect content = ui()->areaBox("内容");
    const auto right = ui()->child("rightCont");
    // Taken before anything is moved or resized. placeForStrip() and the two bars calculate from
    // these values, so repeated refreshes do not add up. A bar the layout lacks keeps the width 0.
    first_ = FirstLayout{right->y(), right->height(), tabs->y(), 0, 0, content};
    if (const auto bar = findChild(cont(), "魂石/exp")) first_->soulBarW = bar->width();
    if (const auto bar = ui()->optionalChild("属性/exp")) first_->expBarW = bar->width();

    bag_ = make<UIBag>();
    bag_->setPosition(content.x, content.y);
    bag_->setWidth(content.width);
    bag_->setHeight(content.height);
    ui()->addChild(bag_);
    // No entries are given yet; refreshBag() supplies those of the chosen tab.
    bag_->show(nullptr, kCellsPerRow, kRows, true, 0, who_, kCellScale);

    const auto role = RoleInfo::getInstance();
    const Rect headBox = ui()->areaBox("头像");
    heads_ = make<HeadSelect>(1, 1, kHeadScale, soulId_.isNull() ? Value(nullptr) : soulId_);
    heads_->setPosition(headBox.x, headBox.y);
    heads_->setSize(headBox.width, headBox.height);
    heads_->addEventListener(HeadSelect::EVENT_HEAD_SELECT, bind(&UIShowBag2::headSelectHandle));
    ui()->addChild(heads_);

    const auto tabGroup = tabs.as<Sprite>();
    // The tab listener is registered and bag_ exists by now, so a selection event raised here
    // finds a grid to fill.
    if (const auto consumables = findChild(tabGroup, "消耗品"))
        ButtonLogic::radioButtonSelect(consumables, true);

    if (UIRoleInfo3::instance) UIRoleInfo3::instance->showBag(Value(this));
    listen(role, RoleInfo::EVENT_DATA_CHANGE, bind(&UIShowBag2::flushLater));
    listen(role, RoleInfo::EVENT_MODIFY_PROP, bind(&UIShowBag2::flushLater));
}

// Taking the callback out before the call makes it run at most once for each show(), whether
// enter(), gaveUp() or a show() on the open screen gets here first. It also lets the callback call
// show() again without its new callback being wiped.
void UIShowBag2::callShowFin() {
    const Function showFin = std::exchange(showFin_, nullptr);
    if (showFin) guard("showBagFinErr:", [&] { showFin(ui()); });
}

// The caller's callback is not lost when the screen gives up; it gets whatever ui() holds at that
// moment.
void UIShowBag2::gaveUp() {
    callShowFin();
}

void UIShowBag2::enter() {
    // Here the world is frozen already, and the old shop's fade, begun now, still runs.
    if (UIBuyDiamond::instance) UIBuyDiamond::instance->close();
    // Now that the screen stands on the root, the battle HUD can be put above it.
    if (UIRoleInfo::instance) UIRoleInfo::instance->toTop();
    // Opened while a talk or a story holds the player, as a lesson opens it, the screen finds both HUDs faded
    // out: the hero panel that fills its top-left frame and the money bar over it come back into view.
    for (const Value& hud : {Value(UIRoleInfo::instance), Value(UIRoleInfo3::instance)}) {
        if (hud.isPresent() && !hud.isNull()) UIUtil::showUnheard(hud);
    }
    // x is set outright and not animated; the tween below moves only y and alpha.
    ui()->setX(Util::uiPaddingX);
    ui()->setAlpha(0);
    ui()->setY(-kLift * Util::powerScale);
    // The grid is filled again once the layout has settled.
    playTween(Tween::to(Value(ui()), kEnterSeconds, {{"y", 0}, {"alpha", 1}},
                        {.delay = kEnterDelay, .onComplete = bind(&UIShowBag2::refreshBag)}));
    // Only now does the screen stand on the root: what the caller opens over it, such as an item's detail
    // from the advice after a death, goes above it.
    callShowFin();
}

// The event is not read: refresh() asks the head list for its current selection.
void UIShowBag2::headSelectHandle() {
    flush(0);
}

// Closing.

void UIShowBag2::closeFun() {
    close();
}

void UIShowBag2::close() {
    if (!ui()) return dispose();
    // An untouchable layout is already fading out, so a second close() is ignored. show() uses the
    // same sign to replace the screen.
    if (!ui()->touchable() || isDispose()) return;
    // From here the item popup no longer offers the hero bag's buttons.
    stopShowing();
    if (!beginClose()) return;
    startLeaving();
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->hiddenBag(Value(this));
    RoleInfo::getInstance()->checkSoulLoad();
    // Last, so that a listener finds the map HUD out of bag mode and the partners in line.
    sendClose();
    finishClose();
}

void UIShowBag2::leave() {
    // The layout's touchability tells a leaving screen; its dim layer goes untouchable with it, so that a
    // tap on the street while both fade out is the street's.
    ui()->setTouchable(false);
    setTouchable(false);
    if (mask()) Tween::to(Value(mask()), kLeaveSeconds, {{"alpha", 0}});
    // The end of this tween disposes the screen; until then show() can still meet it while it
    // leaves.
    playTween(Tween::to(Value(ui()), kLeaveSeconds, {{"y", -kLift * Util::powerScale}, {"alpha", 0}},
                        {.onComplete = bind(&UIShowBag2::dispose)}));
}

void UIShowBag2::forget() {
    heads_ = nullptr;
    bag_ = nullptr;
    portrait_ = nullptr;
    Util::releaseInstance(instance, this);
}

// Tabs.

void UIShowBag2::selectGroupByName(std::string_view name) {
    if (!ui()) return;
    // A name that no tab bears changes nothing.
    if (const auto option = findChild(ui()->child("top_btnGroup"), name))
        ButtonLogic::radioButtonSelect(option, true);
}

void UIShowBag2::tabHandle(const Event& event) {
    const auto option = event.data.as<DisplayObject>();
    // Choosing the current tab again neither animates nor refills the grid.
    if (!option || option->name == tab_) return;
    const auto tabs = ui()->child<Sprite>("top_btnGroup");
    if (const auto previous = findChild(tabs, tab_))
        Tween::to(Value(previous), kTabSeconds, {{"scaleX", 1}, {"scaleY", 1}, {"y", kTabY}},
                  {.transition = "easeOut"});
    tab_ = option->name;
    // Moved to the front, because the chosen tab grows to 1.2 times its size and could otherwise
    // lie partly under its neighbour.
    tabs->addChild(option);
    Tween::to(Value(option), kTabSeconds, {{"scaleX", kTabScale}, {"scaleY", kTabScale}, {"y", kTabChosenY}},
              {.transition = "easeOut"});
    refreshBag();
}

// Collects the owned pieces or items for the current tab, walking from the end so that the last in
// the role's list comes first. A tab with another name gives an empty list.
Value UIShowBag2::tabEntries() const {
    const auto role = RoleInfo::getInstance();
    const Value entries = Value::list();
    if (tab_ == "装备") {
        const Value owned = role->equip();
        for (int i = owned.size() - 1; i >= 0; --i) {
            const Value each = owned[i];
            // A piece with a position or a soulId is in use and is shown in a slot instead.
            if (each.opt("position").truthy() || each.opt("soulId").truthy()) continue;
            entries.push(each);
        }
        return entries;
    }
    if (tab_ != "消耗品" && tab_ != "素材") return entries;
    const Value items = role->item();
    for (int i = items.size() - 1; i >= 0; --i) {
        const Value each = items[i];
        const Value row = role->prop.opt(each.opt("itemId").toKey());
        // Without a row the type is unknown, so the item is listed under neither tab.
        if (!row) continue;
        // Both sides are compared as booleans: type 5 matches when "消耗品" is chosen (true and
        // true), type 7 when "素材" is (false and false).
        if (isConsumable(row.opt("type").toNumber()) == (tab_ == "消耗品")) entries.push(each);
    }
    return entries;
}

void UIShowBag2::refreshBag() {
    // forget() drops the grid, and a tween's end may still call this afterwards.
    if (!bag_ || isDispose()) return;
    bag_->show(tabEntries(), kCellsPerRow, kRows, false, 0, who_, kCellScale);
}

// The refresh.

Ref<ZClip> UIShowBag2::cont() const {
    return ui() ? ui()->optionalChild<ZClip>("cont") : nullptr;
}

void UIShowBag2::refresh() {
    if (!ui() || !heads_) return;
    who_ = heads_->currSelect ? heads_->currSelect->o() : Value(nullptr);
    Shown shown;
    // All slots are emptied first and the occupied ones filled afterwards, so a piece just taken
    // off, or one of the previous character, does not stay behind.
    for (int slot = 1; slot <= kSlots; ++slot) drawSlot(slot, nullptr, "");
    if (who_.isNull() || who_.isAbsent()) {
        // An absent selection is turned into null, because the draw methods below test who_ with
        // isNull() alone.
        who_ = nullptr;
        drawHero(shown);
    } else {
        drawPartner(shown);
    }
    drawSoulPanel(shown);
    for (int n = 1; n <= kMostStars; ++n) {
        // Three stars show "星1" to "星3" and hide "星4" and "星5".
        if (const auto star = findChild(cont(), fmt::format("星{}", n))) star->setVisible(shown.star >= n);
    }
    drawProperties(shown);
    drawPortrait(shown);
    refreshBag();
}

void UIShowBag2::drawHero(Shown& shown) {
    const auto role = RoleInfo::getInstance();
    // The hero is drawn with at least one star, as starClick() also counts.
    shown.star = std::max(1, role->star());
    const auto strip = ui()->optionalChild("战斗背包");
    if (strip) strip->setVisible(true);
    // The fight-bag strip takes its height from the grid and the right panel, and a layout without
    // a strip shifts nothing.
    placeForStrip(strip ? strip->height() : 0);
    drawFightBag();
    shown.fightInfo = Util::callPlugin("formatFightData", role->getFightData());
    shown.roleName = role->roleName();
    shown.lv = role->level();
    shown.job = std::to_string(role->job());
    shown.exp = role->exp();
    shown.curExp = role->curExp();
    const Value owned = role->equip();
    for (int i = owned.size() - 1; i >= 0; --i) {
        const Value each = owned[i];
        const int position = each.opt("position").toInt();
        // Position 0, which an unworn piece has, names no slot.
        if (position > 0) drawSlot(position, each, shown.job);
    }
}

void UIShowBag2::drawPartner(Shown& shown) {
    const auto role = RoleInfo::getInstance();
    // Read anew from the role, so that the current record is drawn and not the one the head list
    // was given.
    who_ = role->getSoul(who_["id"].toText());
    shown.star = role->getSoulStar(who_);
    if (const auto strip = ui()->optionalChild("战斗背包")) strip->setVisible(false);
    // A partner has no strip, so a shift of 0 puts the grid, the panel and the tabs back to their
    // measured places.
    placeForStrip(0);
    const Value row = role->getMosterData(who_["id"].toText());
    // Without a monster row the remaining figures keep the defaults of Shown.
    if (!row) return;
    shown.job = row.opt("job").toText();
    if (!who_.opt("info").isRecord()) who_.set("info", Value::record());
    const Value info = who_["info"];
    // Created inside the partner's own record, not in a copy, so that the base pieces set below
    // stay with the partner.
    if (!info.opt("eo").isRecord()) info.set("eo", Value::record());
    const Value eo = info["eo"];
    // The partner's base pieces stand in its record; saves keep them, with their enhancement levels.
    for (int slot = 1; slot <= kPartnerBaseSlots; ++slot) {
        const std::string name = std::to_string(slot);
        const Key key(name);
        // Fills gaps only; an existing entry keeps its levels. A missing slot 3 becomes an entry
        // with position 3.
        if (eo.opt(key).isAbsent()) eo.set(key, Value::record({{"position", slot}}));
    }
    for (const auto& [key, entry] : eo.entries()) drawSlot(entry.opt("position").toInt(), entry, shown.job);
    const Value level = Util::callPlugin("getSoulLevelInfo", who_);
    shown.lv = level.opt("lv").toNumber();
    shown.curExp = level.opt("curExp").toNumber();
    shown.exp = level.opt("exp").toNumber();
    shown.roleName = row.opt("name").toText();
    // The group is set to "-1" for this calculation only; without the copy it would be written
    // into the partner's real record.
    const Value copy = who_.deepCopy();
    copy.set("group", "-1");
    shown.fightInfo = Util::callPlugin("formatFightData", copy);
}

// Shifts the top edges down and shortens the grid and the right panel by the same amount, so their
// bottom edges stay: y 100 and height 500 with a strip of 80 become 180 and 420, both ending at
// 600. The tabs only move.
void UIShowBag2::placeForStrip(double stripH) {
    const auto right = ui()->optionalChild("rightCont");
    if (right) {
        right->setY(first_->rightY + stripH);
        right->setHeight(first_->rightH - stripH);
    }
    bag_->setY(first_->content.y + stripH);
    bag_->setHeight(first_->content.height - stripH);
    ui()->child("top_btnGroup")->setY(first_->tabsY + stripH);
}

// Draws one slot completely, whatever it showed before; refresh() calls it with nullptr to empty a
// slot.
void UIShowBag2::drawSlot(int slot, const Value& given, const std::string& job) {
    const auto clip = findChild<ZClip>(cont(), fmt::format("e_{}", slot));
    if (!clip) return;
    const auto role = RoleInfo::getInstance();
    Value record = given;
    // An entry with an id but no equipId merely refers to an owned piece, which is looked up here.
    // If the lookup finds no record, the slot is drawn as empty.
    if (record.isRecord() && record.opt("id").isPresent() && record.opt("equipId").isAbsent())
        record = role->getEquipDataById(record["id"].toText());
    const Value row = record.isRecord() ? role->getEquipData(record, job) : Value();
    const int quality = row ? role->getEquipQuality(record, job, row) : 0;

    const auto badge = findChild(clip, "新");
    if (badge) {
        // Reset before the decision below, as the clip may still be playing for the piece it held
        // earlier.
        if (const auto playing = badge.as<ZClip>()) playing->stop();
        badge->setVisible(false);
    }
    // The owned piece, or the partner's base-piece entry; nothing when the piece it named is gone.
    clip->obj = record.isRecord() ? record : Value(nullptr);
    kit::showQuality(clip, quality);
    if (const auto count = findChild(clip, "num_txt")) {
        count->setVisible(row.truthy());
        if (row) {
            setChildText(clip, "num_txt", fmt::format("等级 : {}", role->getEquipLevel(record, job, row)));
            const std::string partnerId = who_.isRecord() ? who_["id"].toText() : "";
            // For the hero the partner id is an empty text; the badge plays when the role reports
            // a newer piece for this character.
            if (badge && role->getIsNewEo(record, partnerId)) {
                badge->setVisible(true);
                if (const auto playing = badge.as<ZClip>()) playing->play();
            }
        }
    }
    // Empty slots stay touchable too, because slotClick() answers a tap on them by selecting a
    // tab.
    clip->setTouchable(true);
    clip->removeEventListeners(TouchEvent::TOUCH);
    clip->addEventListener(TouchEvent::TOUCH, bind(&UIShowBag2::slotClick));
    const std::string own = fmt::format("e_{}", slot);
    for (const auto& child : clip->children()) {
        // Slot 3 shows its own child "e_3" while no row was found, and hides it under a picture
        // otherwise.
        if (child->name.starts_with("e_")) child->setVisible(child->name == own && !row);
    }
    pictureIn(clip, row, "res/prop", 2);
}

void UIShowBag2::drawFightBag() {
    const auto strip = ui()->optionalChild<Sprite>("战斗背包");
    if (!strip) return;
    const auto role = RoleInfo::getInstance();
    const Value bag = role->getEquipItem();
    for (const auto& child : strip->children()) {
        const auto slot = child.as<ZClip>();
        // A usable name has a two-character prefix and at least one digit after it.
        if (!slot || slot->name.size() < 3) continue;
        // The listener is attached to an empty slot as well, but touches are let through only once
        // an item has been drawn.
        slot->setTouchable(false);
        slot->removeEventListeners(TouchEvent::TOUCH);
        slot->addEventListener(TouchEvent::TOUCH, bind(&UIShowBag2::fightBagClick));
        // The prefix is counted in UTF-16 units, not bytes, so a Chinese character in it counts as
        // one. "i_3" leaves "3", the key in the fight bag.
        const std::u16string units = text::toUtf16(slot->name);
        const std::string digits = text::fromUtf16(units.substr(2));
        const Key number(digits);
        if (const auto old = findChild(slot, "dl")) slot->removeChild(old, /*dispose=*/true);
        setChildVisible(slot, "num_txt", false);
        const Value entry = bag.opt(number);
        slot->obj = entry.isPresent() ? entry : Value(nullptr);
        if (!entry.isRecord()) continue;
        // An item without a row in the item table leaves its slot empty; the stored entry stays.
        const Value row = role->prop.opt(entry.opt("itemId").toKey());
        if (!row || row.opt("model").isAbsent()) continue;
        slot->setTouchable(true);
        pictureIn(slot, row, "res/prop", 1);
        // A missing or non-positive fightNum counts as 3: such an item with 12 owned reads "3 /
        // 12".
        const int fightNum = row.opt("fightNum").toInt();
        setChildText(slot, "num_txt",
                     fmt::format("{} / {}", fightNum > 0 ? fightNum : kDefaultFightNum,
                                 role->getItemNum(entry["itemId"].toText())));
        setChildVisible(slot, "num_txt", true);
    }
}

void UIShowBag2::drawSoulPanel(const Shown& shown) {
    const auto panel = findChild<ZClip>(cont(), "魂石");
    if (!panel) return;
    const auto role = RoleInfo::getInstance();
    const auto button = findChild(panel, "addStart_btn_弹动");
    if (button) {
        // The panel is redrawn on every refresh, so the earlier listener goes first; otherwise one
        // click could raise the star more than once.
        button->removeEventListeners(ButtonLogic::EVENT_CLICK);
        button->addEventListener(ButtonLogic::EVENT_CLICK, bind(&UIShowBag2::starClick));
    }
    const auto up = findChild<ZClip>(panel, "addStart_btn_弹动/up");
    if (up) {
        up->setVisible(false);
        up->stop();
    }
    // At five stars there is no further one to pay for, so the panel is hidden.
    panel->setVisible(shown.star < kMostStars);

    if (const auto head = findChild<ZClip>(panel, "魂石")) {
        Value row;
        int quality = 1;
        // The hero's head is named after the job and always has quality 5; a partner's comes from
        // its monster row. If that row is missing, the head is drawn without a picture at quality
        // 1.
        if (who_.isNull()) {
            row = Value::record({{"model", fmt::format("头像_{}", role->job())}});
            quality = kHeroHeadQuality;
        } else if (const Value monster = role->getMosterData(who_["id"].toText())) {
            row = Value::record({{"model", "头像_" + monster.opt("model").toText()}});
            quality = monster.opt("quality").toInt();
        }
        kit::showQuality(head, quality);
        pictureIn(head, row, "res/head", 1);
    }

    const int need = nextStarCost(shown.star);
    const int have = who_.isNull() ? role->getSoulNumByObj() : role->getSoulNumByObj(who_);
    // With a full width of 200, 10 stones of 40 give 50. The share stops at 1 when there are more
    // than needed, and a cost of 0 counts as full, which avoids dividing by zero.
    if (const auto bar = findChild(panel, "exp"))
        bar->setWidth(first_->soulBarW * std::min(1.0, need > 0 ? static_cast<double>(have) / need : 1.0));
    // The upgrade sign was hidden and stopped above, so it plays only while the cost can be paid,
    // the same condition starClick() tests.
    if (have >= need && up) {
        up->setVisible(true);
        up->play();
    }
    setChildText(panel, "魂石_txt", fmt::format("魂石 : {}/{}", have, need));
}

void UIShowBag2::drawProperties(const Shown& shown) {
    const auto panel = ui()->optionalChild<ZClip>("属性");
    if (!panel) return;
    if (const auto field = findChild<ZTextField>(panel, "name_txt")) {
        // A hero not named yet shows no stand-in name, and keeps the field's whole box to tap for a name.
        const bool isUnnamed = shown.roleName.starts_with(Util::emptyName);
        field->isAutoSize = !isUnnamed;
        field->setText(isUnnamed ? "" : shown.roleName);
        // Only the hero can be renamed, so for a partner the field takes no touches and gets no
        // listener.
        field->setTouchable(who_.isNull());
        field->removeEventListeners(TouchEvent::TOUCH);
        if (who_.isNull())
            field->addEventListener(TouchEvent::TOUCH, Function([this](const Event& event) {
                                        const auto& touch = static_cast<const TouchEvent&>(event).touch();
                                        // Waits for the finger to lift.
                                        if (touch->phase == TouchPhase::ended) nameClick();
                                    }));
    }
    setChildText(panel, "lv_txt", fmt::format("等级:{}", toInt(shown.lv)));
    setChildText(panel, "exp_txt", fmt::format("经验:{}/{}", toInt(shown.curExp), toInt(shown.exp)));
    if (const auto bar = findChild(panel, "exp")) {
        // With a full width of 300, 50 of 200 experience gives 75. The clamp keeps the bar within
        // its frame, and a target of 0 gives an empty bar.
        const double share = shown.exp > 0 ? std::clamp(shown.curExp / shown.exp, 0.0, 1.0) : 0;
        Tween::to(Value(bar), kBarSeconds, {{"width", first_->expBarW * share}}, {.transition = "easeOut"});
    }
    const Value fight = shown.fightInfo;
    // Without a record the attribute texts stay as they were.
    if (fight.isRecord()) {
        // Life and attack are rounded up, so a remaining 0.3 reads 1 and not 0; the other figures
        // keep two decimals.
        setChildText(panel, "hp_txt",
                     fmt::format("生命 : {}/{}", std::ceil(fight.opt("hp").toNumber()),
                                 std::ceil(fight.opt("maxHP").toNumber())));
        setChildText(panel, "def_txt", "防御 : " + twoPlaces(fight.opt("def")));
        setChildText(panel, "btdef_txt", "护甲防御 : " + twoPlaces(fight.opt("btdef")));
        setChildText(panel, "atk_txt",
                     fmt::format("攻击 : {} - {}", std::ceil(fight.opt("minAtk").toNumber()),
                                 std::ceil(fight.opt("maxAtk").toNumber())));
        setChildText(panel, "armor_txt", "护甲 : " + twoPlaces(fight.opt("armor")));
        setChildText(panel, "crit_txt", "暴击 : " + twoPlaces(fight.opt("crit")) + "%");
        setChildText(panel, "战力_txt",
                     "战力 : " + Util::callPlugin("getFightingCapacityByFightData", fight).toText());
    }
    if (const auto jobs = findChild<Sprite>(cont(), "职业")) {
        const std::string jobName = Util::getJobName(shown.job);
        // Only the child named after the character's job stays visible.
        for (const auto& each : jobs->children()) each->setVisible(each->name == jobName);
    }
    const auto button = findChild<ZClip>(panel, "按钮_btn_弹动");
    if (!button) return;
    // The hero is always in the fight, so the deploy button exists for partners alone. It offers
    // "撤 下" to a deployed one and "上 阵" to any other.
    button->setVisible(!who_.isNull());
    if (who_.isNull()) return;
    const bool isIn = isDeployed();
    setChildText(button, "label_txt", isIn ? "撤 下" : "上 阵");
    setChildVisible(button, "bg1", !isIn);
    setChildVisible(button, "bg2", isIn);
    button->removeEventListeners(ButtonLogic::EVENT_CLICK);
    button->addEventListener(ButtonLogic::EVENT_CLICK, bind(&UIShowBag2::deployClick));
}

bool UIShowBag2::isDeployed() const {
    if (!who_.isRecord()) return false;
    // There is a single partner slot in the fight bag. The ids are compared as text, so a number
    // and its text form count as equal.
    const Value slot = RoleInfo::getInstance()->getEquipItem().opt(kPartnerSlot);
    return slot.isRecord() && slot.opt("soulId").toText() == who_["id"].toText();
}

// The portrait.

void UIShowBag2::drawPortrait(const Shown& shown) {
    const auto role = RoleInfo::getInstance();
    // The hero's portrait is named after the job, a partner's after the model in its monster row.
    std::string model = std::to_string(role->job());
    if (who_.isRecord()) {
        const Value row = role->getMosterData(who_["id"].toText());
        model = row ? row.opt("model").toText() : "";
    }
    (void)shown;
    // refresh() runs on every change of the role's data; an unchanged model keeps its portrait,
    // which would otherwise load and fade in again each time.
    if (model == portraitModel_) return;
    // Set before the load starts, because the answers below are checked against it.
    portraitModel_ = model;
    // The strong reference keeps the screen alive until the load answers, so that isDispose() can
    // still be asked.
    const Ref<UIShowBag2> self = this;
    ZAssetManager::load("立绘_" + model, "talkface",
                        Function([self, model](const Value& lib) { self->portraitLoaded(lib, model); }));
}

void UIShowBag2::portraitLoaded(const Value& libObj, const std::string& model) {
    // After a quick switch from A to B the answer for A no longer matches and is dropped, in
    // whatever order the two arrive.
    if (isDispose() || model != portraitModel_ || !ui()) return;
    if (libObj.isPresent()) return showPortrait(make<ZClip>(libObj), 0, 0);
    // Only a partner has a fallback, its figure from "person". For the hero the old portrait is
    // removed and nothing takes its place.
    if (!who_.isRecord()) return showPortrait(nullptr, 0, 0);
    const Ref<UIShowBag2> self = this;
    ZAssetManager::load(model, "person",
                        Function([self, model](const Value& lib) { self->figureLoaded(lib, model); }));
}

void UIShowBag2::figureLoaded(const Value& libObj, const std::string& model) {
    if (isDispose() || model != portraitModel_ || !ui()) return;
    if (libObj.isAbsent()) return showPortrait(nullptr, 0, 0);
    const auto figure =
        make<ZGameSprite>(libObj, "", 1, false, false, kNaN, Value::record({{"isInitLoad", false}}));
    figure->gotoPlayLabel("待机");
    // Undoes the layout's own scale: at a scaleX of 0.5 the figure gets 2 and appears at its
    // natural size.
    figure->setScale(1 / ui()->scaleX());
    const Rect box = ui()->areaBox("立绘");
    // The figure is placed at the bottom centre of the area: x 100 and width 301 give 250.5, cut
    // to 250.
    showPortrait(figure, std::floor(box.x + box.width / 2), box.y + box.height);
}

void UIShowBag2::showPortrait(const Ref<DisplayObject>& head, double x, double y) {
    // The old portrait goes even when no new one follows. Clearing the member in the same step
    // leaves no reference to a disposed object.
    if (portrait_) Util::disposeDisplay(std::exchange(portrait_, nullptr));
    if (!head) return;
    portrait_ = head;
    head->name = "head";
    head->setAlpha(0);
    // Starts 50 below its place and transparent, then rises into it.
    head->setPosition(x, y + kLift);
    // Behind everything but the frame.
    const auto frame = ui()->optionalChild("边");
    // One above the frame's index puts the portrait just over it and under the rest; without a
    // frame it becomes the lowest child.
    ui()->addChildAt(head, frame ? ui()->getChildIndex(frame) + 1 : 0);
    Tween::to(Value(head), kEnterSeconds, {{"alpha", 1}, {"y", y}}, {.transition = "easeOut"});
}

// Taps.

void UIShowBag2::slotClick(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    if (touch->phase != TouchPhase::ended) return;
    const auto slot = event.currentTarget.as<ZClip>();
    if (!slot) return;
    // An empty slot has no tip to show, so the tap leads to the default tab of
    // selectGroupByName().
    if (!slot->obj.isRecord()) return selectGroupByName();
    Util::callPlugin("showPropTip", slot->obj, who_);
}

void UIShowBag2::fightBagClick(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    if (touch->phase != TouchPhase::ended) return;
    const auto slot = event.currentTarget.as<ZClip>();
    // who_ goes along with the item, so that the popup knows which character is being viewed.
    if (slot && slot->obj.isRecord()) Util::callPlugin("showPropTip", slot->obj, who_);
}

void UIShowBag2::nameClick() {
    UIQiming::getInstance()->show(nullptr);
}

// Works as a switch: a deployed partner is taken out of the slot, any other takes it over and so
// replaces whoever stood there.
void UIShowBag2::deployClick() {
    if (!who_.isRecord()) return;
    const auto role = RoleInfo::getInstance();
    const Value bag = role->getEquipItem();
    if (isDeployed()) {
        bag.remove(kPartnerSlot);
    } else {
        const std::string id = who_["id"].toText();
        bag.set(kPartnerSlot, Value::record({{"soulId", id}}));
        if (const Value row = role->getMosterData(id))
            Util::saveSDK("伙伴上阵", Value::record({{"伙伴名", row.opt("name")}}));
    }
    // The changed fight bag is also handed to the plugin, where there is one.
    if (Util::plugin("setFightObj"))
        guard("setFightObjErr:", [&] { Util::callPlugin("setFightObj", "equipItem", bag, true); });
    // The button's label and background depend on isDeployed(), so the screen is drawn again.
    flush(0);
}

void UIShowBag2::starClick() {
    const auto role = RoleInfo::getInstance();
    // Star and stones are read afresh from the role instead of being taken from the drawn panel,
    // which may lag behind.
    const int star = who_.isRecord() ? role->getSoulStar(who_) : std::max(1, role->star());
    const int have = who_.isRecord() ? role->getSoulNumByObj(who_) : role->getSoulNumByObj();
    // Having exactly the cost is enough: with 40 needed, 40 stones raise the star.
    if (nextStarCost(star) <= have) {
        who_.isRecord() ? role->upStar(who_["id"].toText()) : role->upStar();
        return;
    }
    const auto hud = UIRoleInfo3::instance;
    // Too few stones lead to recruiting, but only while the HUD shows its qiyueBook; otherwise a
    // tip explains when the function opens.
    if (hud && hud->qiyueBook && hud->qiyueBook->visible()) {
        // This screen starts to leave before the recruiting screen opens.
        closeFun();
        UIRandZhaomu::getInstance()->start();
        return;
    }
    Util::showTip("该功能伙伴引导完成以后才会开启");
}

}  // namespace quorin
