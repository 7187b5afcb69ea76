/*
 * Runs the fight HUD from its first showing to its teardown. `show` binds a fighter and asks for
 * the clip library; `loadRet` builds the buttons once, fades the root in and places the HUD
 * beneath the control's touch layer. From then on three inputs drive it: the frame tick for the
 * clock and item cool-downs, the control's touch events for the buttons, and the fighter's events
 * for the combo counter, replacement and disposal. `rootSP_` doubles as the sign of life: once
 * `dispose` has cleared it, late callbacks return at once. `isBuilt_` likewise holds back work
 * that needs the clip's children.
 */
#include "game/ui/ZFightUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/fighter/BasicPerson.h"
#include "game/input/ZContral.h"
#include "game/role/RoleInfo.h"
#include "game/talk/Skip.h"
#include "game/text/ZImgTextField.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/RoundSkillIco.h"
#include "game/ui/SkillIcoLogic.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZUI.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/display/ZQuadSection.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

using C = ZFightUI;

// Publishes the HUD under its qualified name. `show` may be called this way without arguments,
// which stands for no fighter and `isForce` false. Reading `warty` gives an empty value.
const auto kClass = defineClass<C, Sprite>("com.velkor.quorin.ui.ZFightUI")
                        .constructor<>()
                        .method("show", &C::show, {nullptr, false})
                        .method("hidden", &C::hidden)
                        .method("flushItems", &C::flushItems)
                        .method("zantingLogic", &C::zantingLogic)
                        .method("addMoney", &C::addMoney)
                        .method("showDefaultSkillIco", &C::showDefaultSkillIco)
                        .method("hiddenDefaultSkillIco", &C::hiddenDefaultSkillIco)
                        .method("addSkillIco", &C::addSkillIco)
                        .method("disposeUiType", &C::disposeUiType)
                        .method("daojuEnable", &C::daojuEnable)
                        .method("itemTouchDown", &C::itemTouchDown)
                        .method("itemTouchEnd", &C::itemTouchEnd)
                        .property(
                            "warty", [](C&) { return Value(); }, &C::setWarty)
                        .staticField("fightTime", &C::fightTime)
                        .staticField("isStartTime", &C::isStartTime)
                        .staticField("cdTimeObj", &C::cdTimeObj)
                        .staticField("maxAttackNum", &C::maxAttackNum);

// The library holds the HUD's clip as well as the digits of the combo counter, so `libObj_` is
// kept after the build.
constexpr std::string_view kLibrary = "UIFight2.zmc";
constexpr double kFadeSeconds = 0.5;
constexpr double kHitsFadeSeconds = 0.3;
/// A combo is shown from this many hits.
constexpr int kShownCombo = 3;
// Scale to which the digits jump when the number changes; step 2 of the shake puts them back to 1,
// about 100 ms later.
constexpr double kDigitsPop = 1.4;
constexpr int kDigitsSpacing = -80;
// Pause between two steps of the shake. Steps 0 to 3 need three pauses, so a whole shake lasts
// about 150 ms.
constexpr double kShakeStepMs = 50;
constexpr double kShake = 10;
constexpr double kBrightened = 0.5;
constexpr double kAttackRepeatMs = 150;
/// Item cool-downs go down by one fixed step a frame, whatever the frame's length.
constexpr double kItemFrameMs = 16;
// Counts both the item buttons looked up in the clip and the bag slots searched for them; the
// bag's keys run from "1" to "4".
constexpr int kItemSlots = 4;
// Uses per fight of an item whose row gives no positive `fightNum`.
constexpr int kDefaultFightNum = 3;
constexpr std::string_view kFightUIType = "5";

/// The parts of an item button that it may lack.
void showIfThere(const Ref<ZClip>& button, std::string_view name, bool visible) {
    if (const auto part = findChild(button, name)) part->setVisible(visible);
}

// Fractions are dropped before formatting, so callers may pass a double.
std::string twoDigits(double value) {
    return Util::formatNumToString(toInt(value));
}

}  // namespace

// A class name that cannot be resolved or created leaves `made` null, and the plain HUD takes its
// place, so the result is never null. `instance` is set after construction, so code that runs
// during `construct` does not find the new HUD there yet.
Ref<ZFightUI> ZFightUI::getInstance() {
    if (instance) return instance;
    Ref<ZFightUI> made;
    if (!ZFightUIClass.empty()) {
        guardQuietly([&] {
            if (const auto found = Util::getClassByString(ZFightUIClass)) made = found->createAs<ZFightUI>();
        });
    }
    if (!made) made = make<ZFightUI>();
    instance = made;
    Util::instanceManage.emplace_back(made);
    return made;
}

void ZFightUI::construct() {
    name = "ZFightUI";
    rootSP_ = addNew<Sprite>();
    // The root starts transparent because `loadRet` fades it in once the library has arrived.
    rootSP_->setAlpha(0);
    takeSavedFight();
    Util::callPlugin("showUICatch", Value(this));
}

// Fills in those statics that still hold their starting value, so a HUD made later in the same
// fight does not overwrite a running clock, a best combo or live cool-downs.
void ZFightUI::takeSavedFight() {
    if (const Function getFightInfo = Util::plugin("getFightInfo")) {
        guardQuietly([&] {
            const Value saved = getFightInfo();
            if (saved.isAbsent()) return;
            if (std::isnan(fightTime) && saved.opt("fightTime").isNumber())
                fightTime = saved["fightTime"].toNumber();
            if (maxAttackNum == 0) maxAttackNum = toInt(saved.opt("maxAttackNum").toNumber());
            // The copy is needed because `advanceTime` writes the remaining time into these
            // entries each frame, which would otherwise change the saved record.
            if (cdTimeObj.isAbsent() && saved.opt("cdTimeObj").isPresent())
                cdTimeObj = Util::clone(saved["cdTimeObj"]);
        });
    }
    // Must come last: NaN is the mark for "not yet set" that the test above relies on, and adding
    // frame times to NaN would never give a number.
    if (std::isnan(fightTime)) fightTime = 0;
}

Ref<BasicPerson> ZFightUI::person() const {
    return bp.as<BasicPerson>();
}

// Null when no fighter is bound or the bound one is not a `BasicPerson`; callers test for it.
Ref<ZContral> ZFightUI::control() const {
    const auto fighter = person();
    return fighter ? fighter->zc : nullptr;
}

// Showing and hiding.

void ZFightUI::show(const Ref<ZGameSprite>& fighter, bool) {
    if (isRootGone()) return;
    if (fighter) {
        if (fighter->isDisposed()) return;
        // Has to run before `bp` changes, since `listenToFighter` works on whatever `bp` holds at
        // that moment.
        if (bp != fighter) listenToFighter(false);
        bp = fighter;
        listenToFighter(true);
        fighter->checkShowSkillIco();
        RoundSkillIco::show();
        // The calls above run code outside this class, which may have disposed the HUD, so the
        // root is tested again before it is used.
        if (isRootGone()) return;
    }
    rootSP_->setTouchable(true);
    const auto assets = ZAssetManager::getInstance();
    // Everything that needs the clip waits for `loadRet`. Each `show` takes this way, also when
    // the clip is already built; `isBuilt_` then keeps it from being built twice.
    assets->addLoad(kLibrary, "ui", bind(&ZFightUI::loadRet));
    assets->loadStart();
}

// Touchability goes at once and the picture fades after it. The clock stops with the first,
// because `updateClock` asks whether the root is touchable. The HUD stays alive and bound, and a
// later `show` brings it back.
void ZFightUI::hidden() {
    if (isRootGone()) return;
    rootSP_->setTouchable(false);
    Tween::cancel(t_);
    t_ = Tween::to(Value(rootSP_), kFadeSeconds, {{"alpha", 0.0}}, {.transition = "easeOut"});
}

// Adds or removes the same table of handlers, so the two directions cannot drift apart. Removal
// relies on `bind` giving an equal function for the same method.
void ZFightUI::listenToFighter(bool on) {
    if (!bp) return;
    const std::pair<Key, void (ZFightUI::*)(const Event&)> handlers[] = {
        {ZGameSprite::EVENT_CANCEL_COMBO, &ZFightUI::comboCancelHandle},
        {ZGameSprite::EVENT_ATTACK, &ZFightUI::attackHandle},
        {ZClip::EVENT_MC_DISPOSE, &ZFightUI::fighterDisposeHandle},
        {ZGameSprite::EVENT_TURN_GAME_SPRITE, &ZFightUI::turnGameSpriteHandle},
    };
    for (const auto& [type, handler] : handlers) {
        const Function listener = bind(handler);
        if (on) {
            bp->addEventListener(type, listener);
        } else {
            bp->removeEventListener(type, listener);
        }
    }
    // The replacement follows the fighter into the actor that takes its place.
    const ZGameSprite::RecordedListener carried{Text(ZGameSprite::EVENT_TURN_GAME_SPRITE.str()),
                                                bind(&ZFightUI::turnGameSpriteHandle)};
    // Erasing first keeps at most one such entry in the fighter's list, however often `show` is
    // called with the same fighter.
    std::erase(bp->listenerCatch, carried);
    if (on) bp->listenerCatch.push_back(carried);
}

void ZFightUI::loadRet(const Value& libObj, const Value&) {
    // The load may finish after the HUD was disposed or lost its fighter, and a failed load may
    // bring no library.
    if (isRootGone() || !bp || libObj.isAbsent()) return;
    if (!isBuilt_) buildClip(libObj);

    Tween::cancel(t_);
    t_ = Tween::to(Value(rootSP_), kFadeSeconds, {{"alpha", 1.0}}, {.transition = "easeOut"});
    AnimationClock::add(this);
    // A pass with zero time brings the clock text and the cool-downs up to date before the first
    // frame. It adds nothing to `fightTime`, but the cool-downs still take their fixed step.
    advanceTime(0);
    attachUnderTouchLayer();
    Util::callPlugin("showRoleInfo");
}

void ZFightUI::buildClip(const Value& libObj) {
    // Set before the children are looked up because `flushItems`, called further down, returns at
    // once while it is false.
    isBuilt_ = true;
    libObj_ = libObj;
    ui_ = make<ZUI>(libObj, Util::isPad ? "UIPad" : "root");
    rootSP_->addChild(ui_);
    ui_->setTouchable(false);

    hits_ = ui_->child<ZClip>("hits");
    hits_->setTouchable(false);
    hits_->setVisible(false);
    // The rest position of the counter. The shake moves the clip by offsets and returns to this
    // point, so it cannot wander over many hits.
    srcHits_ = {hits_->x(), hits_->y()};
    zt = ui_->child("暂停_btn_弹动");
    tmpSkillBtn = ui_->child<ZClip>("临时技能_btn_弹动");
    tmpSkillBtn->setVisible(false);
    tmpSkillBtn->setTouchable(false);
    skillBtnV.clear();
    for (int i = 1; i <= 4; ++i)
        skillBtnV.push_back(ui_->child<ZClip>(fmt::format("技能背景{}_btn_弹动", i)));
    jumpBtn = ui_->child("跳_btn_弹动");
    shanbi = ui_->child<ZClip>("闪避_btn_弹动");
    gongji = ui_->child("攻击_btn_弹动");
    timeTf = ui_->child<ZTextField>("时间_txt");
    flushItems();
    // The fighter may have been disposed while the library was loading. The pause button stays on
    // show, and `touchBegin` serves it without a living fighter too.
    if (bp->isDisposed()) {
        for (const auto& button : {jumpBtn, Ref<DisplayObject>(shanbi), gongji}) button->setVisible(false);
        for (const auto& button : skillBtnV) button->setVisible(false);
    }
}

void ZFightUI::attachUnderTouchLayer() {
    const auto zc = control();
    const auto layer = zc ? zc->touchQuad() : nullptr;
    if (layer && layer->stage() && layer->parent()) {
        const auto parent = layer->parent();
        // Leaving the parent first keeps the index right. With the HUD at 3 and the layer at 4,
        // removal moves the layer to 3; inserting the HUD at 3 then puts the layer back at 4,
        // directly above it.
        if (this->parent() == parent) removeFromParent();
        parent->addChildAt(this, parent->getChildIndex(layer));
        // Order matters: the old control is released while `heardControl_` still names it, and the
        // new one is stored before it is listened to.
        listenToControl(false);
        heardControl_ = zc;
        listenToControl(true);
        return;
    }
    listenToControl(false);
    heardControl_ = nullptr;
    // Without a touch layer on the stage the HUD goes on top of the root and hears no control.
    Util::root()->addChild(this);
    showDefaultSkillIco();
}

// Works on the remembered control and not on `control()`, since the fighter may have changed in
// the meantime and the handlers must come off the one they were put on.
void ZFightUI::listenToControl(bool on) {
    if (!heardControl_) return;
    if (on) {
        heardControl_->addEventListener(ZContral::EVENT_TOUCH_BEGIN, bind(&ZFightUI::touchBeginHandle));
        heardControl_->addEventListener(ZContral::EVENT_TOUCH_END, bind(&ZFightUI::touchEndHandle));
    } else {
        heardControl_->removeEventListener(ZContral::EVENT_TOUCH_BEGIN, bind(&ZFightUI::touchBeginHandle));
        heardControl_->removeEventListener(ZContral::EVENT_TOUCH_END, bind(&ZFightUI::touchEndHandle));
    }
}

void ZFightUI::turnGameSpriteHandle(const Event& event) {
    const auto next = event.data.as<ZGameSprite>();
    if (!bp) return;
    bp->removeEventListener(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&ZFightUI::turnGameSpriteHandle));
    // Taken off before the switch so that the disposal of the replaced fighter does not close the
    // HUD. `show` then removes the remaining handlers from the old fighter and binds the new one.
    bp->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&ZFightUI::fighterDisposeHandle));
    if (next) show(next);
}

void ZFightUI::fighterDisposeHandle(const Event& event) {
    // Ignores the disposal of anything but the bound fighter. An event without a target counts as
    // the fighter's own.
    if (event.target && bp && event.target.get() != bp.get()) return;
    dispose();
}

// The clock and the item cool-downs.

void ZFightUI::advanceTime(double time) {
    if (isRootGone()) return;
    if (cdTimeObj.isRecord()) {
        // The ids are collected first because `showItemCD` may remove an entry from `cdTimeObj`,
        // which must not happen while its entries are being walked.
        std::vector<Value> ids;
        for (const auto& [id, entry] : cdTimeObj.entries()) {
            // With 40 ms left the entry goes to 24, 8 and then -8, and the third frame ends the
            // cool-down. An item that has no button goes on counting below zero, and its entry is
            // removed once a button shows it.
            entry.set("cd", entry["cd"].toNumber() - kItemFrameMs);
            ids.push_back(id);
        }
        for (const Value& id : ids) {
            showItemCD(id);
            if (isRootGone()) return;
        }
    }
    if (isBuilt_) updateClock(time);
}

void ZFightUI::updateClock(double time) {
    // `alpha()` is the HUD's own, not that of `rootSP_`, so the fade of the root does not hold the
    // clock up. While the test fails the text is hidden and no time is added.
    const bool isCounting = alpha() == 1 && rootSP_->touchable() && isStartTime;
    timeTf->setVisible(isCounting);
    if (!isCounting) return;
    fightTime += time;
    const double minutes = std::floor(fightTime / 60);
    // For a `fightTime` of 125.7 the minutes are 2 and the seconds 5, from 125.7 - 120 = 5.7
    // rounded down.
    const double seconds = std::floor(fightTime - minutes * 60);
    timeTf->setText(twoDigits(minutes) + " : " + twoDigits(seconds));
}

std::vector<Ref<ZClip>> ZFightUI::itemButtons() const {
    std::vector<Ref<ZClip>> buttons;
    for (const auto& item : showItemIco_) buttons.push_back(item.button);
    return buttons;
}

// `count` becomes the smaller of the number owned and the limit per fight, less the uses so far.
// Owning 5 with no limit given and one use made leaves min(5, 3) - 1 = 2. It may be written even
// when the result is false, so read it after a true result.
bool ZFightUI::isUsableSlot(const Value& slot, int& count) {
    if (!slot.isRecord() || slot.opt("itemId").isAbsent()) return false;
    const auto role = RoleInfo::getInstance();
    const std::string id = slot["itemId"].str();
    const Value row = role->prop.opt(Key(id));
    if (row.isAbsent()) return false;
    count = role->getItemNum(id);
    int limit = toInt(row.opt("fightNum").toNumber());
    if (limit <= 0) limit = kDefaultFightNum;
    count = std::min(count, limit);
    const Value used = getUseItemObj(Value(id));
    if (used.isRecord()) count -= toInt(used.opt("num").toNumber());
    return count > 0;
}

void ZFightUI::flushItems() {
    guard("flushItemsErr:", [&] {
        if (!isBuilt_) return;
        const Value bag = RoleInfo::getInstance()->getEquipItem();
        std::vector<ItemButton> kept = std::move(showItemIco_);
        showItemIco_.clear();
        // The cursor runs on across the buttons, which closes gaps: if slots 1 and 3 are usable,
        // the first button takes slot 1 and the second passes over slot 2 to take slot 3. No slot
        // is shown twice.
        int cursor = 1;
        for (int i = 1; i <= kItemSlots; ++i) {
            const auto button = ui_->optionalChild<ZClip>(fmt::format("道具{}_btn_弹动", i));
            if (!button) continue;
            if (Util::uiType == kFightUIType || !bp || bp->isDisposed()) {
                button->setVisible(false);
                continue;
            }
            int count = 0;
            Value slot;
            while (cursor <= kItemSlots && slot.isAbsent()) {
                const Value candidate = bag.opt(Key(std::to_string(cursor)));
                ++cursor;
                if (isUsableSlot(candidate, count)) slot = candidate;
            }
            if (slot.isAbsent()) {
                button->setVisible(false);
                continue;
            }
            ItemButton item{button, slot, nullptr, nullptr};
            for (const auto& old : kept) {
                // The sweep belongs to the button and is carried over in any case; the picture
                // belongs to the item and is kept just when the slot is the same, which spares
                // loading it again.
                if (old.button != button) continue;
                item.qs = old.qs;
                if (old.slot.same(slot)) item.dl = old.dl;
            }
            showItemIco_.push_back(item);
            // The stored element is passed, not the local copy, because `showItemButton` fills in
            // its `dl`.
            showItemButton(showItemIco_.back(), count);
        }
        // A button that is hidden now, or that shows another item, lets go of the old picture, which would
        // otherwise lie over the next item that the button shows.
        for (const auto& old : kept) {
            if (!old.dl) continue;
            const bool isCarried =
                std::ranges::any_of(showItemIco_, [&](const ItemButton& item) { return item.dl == old.dl; });
            if (!isCarried) Util::disposeDisplay(old.dl);
        }
    });
}

double ZFightUI::buttonsLeftAcross(double top, double bottom) const {
    double left = Util::stageW;
    if (!ui_ || !rootSP_->stage() || !rootSP_->touchable()) return left;
    std::vector<Ref<DisplayObject>> buttons{jumpBtn, shanbi, gongji, tmpSkillBtn};
    buttons.insert(buttons.end(), skillBtnV.begin(), skillBtnV.end());
    for (const auto& button : buttons) {
        if (!button || !button->visible() || !button->stage()) continue;
        const Rect box = button->getBounds(nullptr);
        // Boxes that merely touch the edge of the band do not count: for a band from 100 to 200,
        // one that starts at 200 is passed over. The centre decides which half a button belongs
        // to.
        if (box.bottom() <= top || box.top() >= bottom || box.center().x < Util::stageW / 2) continue;
        left = std::min(left, box.left());
    }
    return left;
}

void ZFightUI::showItemButton(ItemButton& item, int count) {
    const auto& button = item.button;
    button->setVisible(true);
    showIfThere(button, "技能出现", false);
    showIfThere(button, "time_txt", false);
    setChildText(button, "num_txt", "X" + std::to_string(count));
    // A picture carried over by `flushItems` is left as it is; otherwise one is made to the size
    // of "bg".
    if (!item.dl) {
        const std::string id = item.slot["itemId"].str();
        const Value row = RoleInfo::getInstance()->prop[Key(id)];
        const auto bg = findChild(button, "bg");
        item.dl = make<DisplayLoading>();
        item.dl->name = "dl";
        if (bg) {
            // The picture's own box, wherever its pivot lies.
            const Rect box = bg->getBounds(button);
            item.dl->setSize(box.width, box.height);
            item.dl->setX(box.x);
            item.dl->setY(box.y);
        }
        item.dl->showLib(row.opt("model").str(), "res/prop");
        if (row.opt("color").isPresent() && !row["color"].str().empty())
            item.dl->setColor(Util::toColor(row["color"]));
        // Index 1 lays the picture just above the button's lowest child and under the rest, such
        // as the count; a button without children takes it at 0.
        button->addChildAt(item.dl, std::min(1, button->numChildren()));
    }
    showItemCD(item.slot["itemId"]);
}

// Brings one button in line with its entry: none means idle, time left means cooling, and zero or
// less means it has just become ready.
void ZFightUI::showItemCD(const Value& id) {
    ItemButton* shown = nullptr;
    for (auto& item : showItemIco_)
        if (item.slot["itemId"] == id) shown = &item;
    if (!shown) return;

    const Value entry = cdTimeObj.isRecord() ? cdTimeObj.opt(Key(id.str())) : Value();
    if (entry.isAbsent()) {
        removeItemSweep(*shown);
        playItemIdle(shown->button);
        return;
    }
    const double left = entry["cd"].toNumber();
    if (left > 0) {
        showItemCooling(*shown, left, entry["mcd"].toNumber());
        return;
    }
    removeItemSweep(*shown);
    showIfThere(shown->button, "time_txt", false);
    showIfThere(shown->button, "num_txt", true);
    if (const auto ready = findChild<ZClip>(shown->button, "技能出现")) playReadyEffect(ready);
    playItemIdle(shown->button);
    // Removing the entry makes the ready effect play a single time; on the next call the item
    // counts as idle.
    cdTimeObj.remove(Key(id.str()));
}

void ZFightUI::showItemCooling(ItemButton& item, double left, double full) {
    const auto& button = item.button;
    const auto time = findChild<ZTextField>(button, "time_txt");
    showIfThere(button, "动画", false);
    if (time) {
        // From one second up the text shows whole seconds, below that hundredths: 2500 ms gives 2
        // with the unit sign, 640 ms gives 64.
        if (left >= 1000) {
            time->setText(std::to_string(toInt(std::floor(left / 1000))) + "秒");
        } else {
            time->isAnimationNum = false;
            time->setText(std::to_string(toInt(std::floor(left / 10))));
        }
        time->setVisible(true);
    }
    showIfThere(button, "num_txt", false);
    if (!item.qs) {
        if (const auto bg = findChild(button, "bg")) {
            item.qs = makeSweep(bg);
            if (item.qs) {
                item.qs->name = "qs";
                button->addChildAt(item.qs, button->getChildIndex(bg) + 1);
                // Adding the text again moves it to the front, so the new sweep cannot cover it.
                if (time) button->addChild(time);
            }
        }
    }
    // The share still to wait, from 1 down to 0: 2500 of 10000 ms gives 0.25.
    if (item.qs) item.qs->setRatio(left / full);
}

void ZFightUI::removeItemSweep(ItemButton& item) {
    // The field is emptied along with the disposal, so the next cool-down builds a new sweep.
    if (item.qs) Util::disposeDisplay(std::exchange(item.qs, nullptr));
}

void ZFightUI::playItemIdle(const Ref<ZClip>& button) {
    if (const auto idle = findChild<ZClip>(button, "动画")) {
        idle->setVisible(true);
        idle->play();
    }
}

// Touches.

bool ZFightUI::hitsButton(const Ref<DisplayObject>& button, Point p, bool useHotArea) {
    if (!button) return false;
    if (const auto clip = button.as<ZClip>(); clip && useHotArea) {
        const Value area = clip->getCurrAreaById("热区");
        // The hot area is tested in the button's own coordinates, hence the conversion of the
        // stage point. A button without one falls back to its displayed shape.
        if (area.isPresent()) return ZHitCheck::checkHitPointObject(area, button->globalToLocal(p));
    }
    return ZHitCheck::checkHitDisplay(button, p);
}

void ZFightUI::touchBeginHandle(const Event& event) {
    touchPointHandle(true, fromValue<Point>(event.data));
}

void ZFightUI::touchEndHandle(const Event& event) {
    touchPointHandle(false, fromValue<Point>(event.data));
}

void ZFightUI::touchPointHandle(bool isBegin, Point p) {
    if (isRootGone() || !isBuilt_) return;
    if (isBegin) {
        touchBegin(p);
    } else {
        touchEnd();
    }
}

// The end of a touch does not say which button it belonged to, so all of them are released and the
// attack repeat stops.
void ZFightUI::touchEnd() {
    for (const auto& button : {gongji, Ref<DisplayObject>(shanbi), jumpBtn, zt})
        ButtonLogic::touchEnd(button);
    for (const auto& item : showItemIco_) ButtonLogic::touchEnd(item.button);
    ZSetTimeout::clearInterval(std::exchange(attackInterval_, 0));
    const auto fighter = person();
    if (!fighter) return;
    // The jump key is released just when `touchBegin` pressed it, and once per press.
    if (std::exchange(isKeyUP_, false)) {
        if (ZContralView::contralType() == 2) {
            if (const auto zc = control()) zc->keyDown("down", false);
        } else {
            fighter->key_up(false);
        }
    }
    fighter->addKeyList("防御", false);
}

// Tries the buttons in a fixed order: items, pause, dodge, jump, attack. True means the search
// ended at a button. Claiming is separate from the result, as the dodge and attack branches show.
bool ZFightUI::touchBegin(Point p) {
    const auto fighter = person();
    const auto zc = control();
    const auto claim = [&] {
        if (zc) zc->isTouchIco = true;
    };
    const bool isAlive = fighter && !fighter->isDisposed();
    if (isAlive) {
        // Works on a copy, since `useItem` may lead to `flushItems`, which replaces the list while
        // it is being walked.
        const auto items = showItemIco_;
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (!ZHitCheck::checkHitDisplay(item->button, p)) continue;
            ButtonLogic::touchDown(item->button);
            useItem(item->slot);
            claim();
            return true;
        }
    }
    if (zt && ZHitCheck::checkHitDisplay(zt, p)) {
        claim();
        // A tap just after the skip button left its place over this one was meant for the skip.
        if (!Skip::isJustGone()) {
            ButtonLogic::touchDown(zt);
            zantingLogic();
            if (isRootGone()) return true;
        }
    }
    // The fighter is tested again because the pause action may run a plugin that disposes it.
    if (!isAlive || fighter->isDisposed()) return false;

    if (hitsButton(shanbi, p, true)) {
        ButtonLogic::touchDown(shanbi);
        // While the fighter is in this state the dodge is neither sent nor claimed, but the touch
        // still goes no further down the list.
        if (!fighter->isXuanyuning) {
            fighter->addKeyList("闪避");
            claim();
        }
        return true;
    }
    if (hitsButton(jumpBtn, p, true)) {
        // With type 2 the pad itself does the jump, so the button sends "down" instead. `touchEnd`
        // makes the same choice to release the matching key.
        if (ZContralView::contralType() == 2) {
            if (zc) zc->keyDown("down", true);
        } else {
            fighter->key_up(true);
        }
        ButtonLogic::touchDown(jumpBtn);
        isKeyUP_ = true;
        claim();
        return true;
    }
    if (gongji && ZHitCheck::checkHitDisplay(gongji, p)) {
        ButtonLogic::touchDown(gongji);
        // A second touch on the button would otherwise leave the first interval running with its
        // id lost. Nothing is pressed here: the first repeat comes 150 ms later, and the touch is
        // not claimed.
        ZSetTimeout::clearInterval(attackInterval_);
        attackInterval_ = ZSetTimeout::setInterval(bind(&ZFightUI::attackRepeat), kAttackRepeatMs);
    }
    return false;
}

void ZFightUI::attackRepeat() {
    const auto zc = control();
    // The repeat ends itself when the HUD or control is gone, the control is stopped or the HUD is
    // not fully opaque, so it does not depend on a touch end arriving.
    if (isRootGone() || !zc || zc->isContralStop() || alpha() != 1) {
        ZSetTimeout::clearInterval(std::exchange(attackInterval_, 0));
        return;
    }
    zc->keyDown("a", true);
    // The release follows at once, so each tick is a press of its own and not one long hold.
    zc->keyDown("a", false);
}

// A "showZhanting" plugin takes over the pause entirely; without one the button toggles between
// paused and running.
void ZFightUI::zantingLogic() {
    if (const Function showZhanting = Util::plugin("showZhanting")) {
        showZhanting();
        return;
    }
    Util::pauseAll(!Util::isPauseing());
}

void ZFightUI::addMoney(double num) {
    Util::callPlugin("addMoneyTip", num);
}

// The combo counter.

void ZFightUI::attackHandle(const Event&) {
    if (isRootGone() || !bp || !isBuilt_) return;
    const int combo = bp->attackHitNum;
    // Comes before the threshold test, so a combo of 2 counts towards the best although it is not
    // shown.
    maxAttackNum = std::max(maxAttackNum, combo);
    if (combo < kShownCombo) return;

    if (!itf_) {
        itf_ = make<ZImgTextField>(hits_->getCurrAreaById("NUM"), libObj_);
        itf_->align = "right";
        itf_->letterSpacing = kDigitsSpacing;
        hits_->addChild(itf_);
    }
    // Stops the fade that a cancelled combo started, which would otherwise go on hiding the new
    // number.
    Tween::cancel(hHitT_);
    hits_->setVisible(true);
    hits_->setAlpha(1);
    const std::string text = std::to_string(combo);
    if (text != shownHits_) {
        shownHits_ = text;
        // The size must be measured at scale 1, as the last pop may still be in force.
        itf_->setScale(1);
        itf_->setText(text);
        const double halfW = std::floor(itf_->width() / 2);
        const double halfH = std::floor(itf_->height() / 2);
        // Moves the pivot to the middle without moving the text. From x 100 and pivot 0, a half
        // width of 20 gives x 120 and pivot 20; a later half width of 30 gives 120 - 20 + 30 =
        // 130, so the left edge stays at 100. The pop then grows from the centre.
        itf_->setX(itf_->x() - itf_->pivotX() + halfW);
        itf_->setY(itf_->y() - itf_->pivotY() + halfH);
        itf_->setPivot(halfW, halfH);
        itf_->setScale(kDigitsPop);
    }
    // Drops a pending step so that two shakes do not overlap; step 0 goes back to the rest
    // position first.
    ZSetTimeout::clearTimeout(std::exchange(delayAttackTimeout_, 0));
    shakeStep(0);
}

// Each call does one step and books the next. The offsets from rest run (0, 0), (10, 10), (0, 10),
// (0, 0), with the digits brightened until step 2. `attackHandle` makes `itf_` before it starts
// the chain.
void ZFightUI::shakeStep(int step) {
    delayAttackTimeout_ = 0;
    if (isRootGone() || !hits_) return;
    switch (step) {
        case 0:
            hits_->setX(srcHits_.x);
            hits_->setY(srcHits_.y);
            if (!hitsF_) hitsF_ = make<ColorMatrixFilter>();
            hitsF_->reset();
            hitsF_->adjustBrightness(kBrightened);
            itf_->setFilter(hitsF_);
            break;
        case 1:
            hits_->setX(hits_->x() + kShake);
            hits_->setY(hits_->y() + kShake);
            break;
        case 2:
            itf_->setFilter(nullptr);
            itf_->setScale(1);
            hits_->setX(hits_->x() - kShake);
            break;
        default:
            hits_->setX(srcHits_.x);
            hits_->setY(srcHits_.y);
            // Returning here books no further step and ends the chain.
            return;
    }
    delayAttackTimeout_ = ZSetTimeout::setTimeout(bind(&ZFightUI::shakeStep), kShakeStepMs, step + 1);
}

void ZFightUI::comboCancelHandle(const Event&) {
    if (isRootGone() || !hits_) return;
    Tween::cancel(hHitT_);
    // The clip stays visible at alpha 0; the next shown hit sets the alpha back to 1.
    hHitT_ = Tween::to(Value(hits_), kHitsFadeSeconds, {{"alpha", 0.0}});
}

// Teardown.

void ZFightUI::dispose() {
    if (isRootGone()) return;
    if (hitsF_) std::exchange(hitsF_, nullptr)->dispose();
    if (zt) Util::disposeDisplay(std::exchange(zt, nullptr));
    if (itf_) Util::disposeDisplay(std::exchange(itf_, nullptr));
    Util::callPlugin("removeUICatch", Value(this));
    AnimationClock::remove(this);
    // Timers are cleared just while their manager still exists.
    if (ZSetTimeout::instance) {
        ZSetTimeout::clearInterval(std::exchange(attackInterval_, 0));
        ZSetTimeout::clearTimeout(std::exchange(delayAttackTimeout_, 0));
    }
    removeFromParent();
    // Both listener removals need the references that are cleared afterwards, `heardControl_` and
    // `bp`.
    listenToControl(false);
    heardControl_ = nullptr;
    listenToFighter(false);
    // The fade works on the root, so it is stopped before the root is disposed.
    Tween::cancel(t_);
    Util::disposeDisplay(std::exchange(rootSP_, nullptr));
    if (tmpSkillBtn) Util::disposeDisplay(std::exchange(tmpSkillBtn, nullptr));
    if (ui_) Util::disposeDisplay(std::exchange(ui_, nullptr));
    if (hits_) Util::disposeDisplay(std::exchange(hits_, nullptr));
    Tween::cancel(hHitT_);
    bp = nullptr;
    skillBtnV.clear();
    jumpBtn = nullptr;
    shanbi = nullptr;
    gongji = nullptr;
    showItemIco_.clear();
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

}  // namespace quorin
