/*
 * Runs the skill buttons, the dodge button and the item use of the fight HUD. Once the base class
 * has loaded the HUD, showDefaultSkillIco rebuilds the buttons from what the fighter offers and
 * hands the skills one by one to addSkillIco, which binds a SkillIcoLogic to a button. Touches go
 * from touchPointHandle to skillTouch, which presses the button that was hit and clicks its logic.
 * Item uses are counted in ParseMosterLogic::fightInfo, where getUseItemObj reads them back, while
 * an entry in cdTimeObj blocks a repeat.
 */
#include "game/ui/ZFightUI2.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/RoundSkillIco.h"
#include "game/ui/SkillIcoLogic.h"
#include "game/ui/ZUI.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/stage/ParseMosterLogic.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "ui/ButtonLogic.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZFightUI2, ZFightUI>("com.velkor.quorin.ui.ZFightUI2")
                        .constructor<>()
                        .method("useItem", &ZFightUI2::useItem)
                        .method("getUseItemObj", &ZFightUI2::getUseItemObj);

// Stands in when an item's record has no numeric "cd", in the same unit as that field.
constexpr double kDefaultItemCD = 3000;
/// A skill button looks pressed for at most this long.
constexpr double kPressedMs = 500;

// Sorts by the offered record's own "order"; the slot in addSkillIco comes from the learned
// skill's "order" instead.
double orderOf(const Value& record) {
    return record.opt("order").toNumber();
}

}  // namespace

void ZFightUI2::loadRet(const Value& libObj, const Value& cs) {
    ZFightUI::loadRet(libObj, cs);
    if (!isRootGone()) showDefaultSkillIco();
}

// Starts from nothing at each call: the old logics go and the skill buttons are hidden before
// anything is bound again, so an early return further down leaves them hidden.
void ZFightUI2::showDefaultSkillIco() {
    const auto fighter = person();
    if (isRootGone() || !fighter || fighter->isDisposed()) return;
    if (!ui_ || !ui_->stage() || skillBtnV.empty()) return;

    for (const auto& button : skillBtnV) {
        if (const auto logic = SkillIcoLogic::of(button)) logic->dispose();
        button->setVisible(false);
        button->setTouchable(false);
    }
    // Guarded on its own, so a malformed dodge record does not keep the skills below from their
    // buttons.
    guardQuietly([&] {
        const Value dodge = fighter->skillActionObj.opt("闪避");
        const Value record = dodge.isList() ? dodge[0] : Value();
        if (record.isRecord() && record.opt("cd").isPresent()) make<SkillIcoLogic>(shanbi, fighter, record);
    });

    if (!fighter->isCheckSkillIco() || !RoundSkillIco::isShow()) return;
    const Value offered = fighter->actionSkillActionCatch.opt("无动作");
    if (!offered.isList()) return;
    std::vector<Value> skills;
    for (const Value& record : offered.items()) skills.push_back(record);
    // Largest order first; handed over from the end, so the smallest comes first.
    std::stable_sort(skills.begin(), skills.end(),
                     [](const Value& a, const Value& b) { return orderOf(a) > orderOf(b); });
    // Orders 3, 1, 2 are sorted to 3, 2, 1 and handed over as 1, 2, 3. The sequence matters when
    // two skills claim one slot, since addSkillIco keeps the first.
    for (auto record = skills.rbegin(); record != skills.rend(); ++record) {
        addSkillIco(*record);
        // Binding a skill may take the HUD down, so this is asked again after each one.
        if (isRootGone()) return;
    }
}

void ZFightUI2::addSkillIco(const Value& o) {
    const auto fighter = person();
    if (isRootGone() || !fighter || !ui_ || skillBtnV.empty()) return;
    const Value learned = RoleInfo::getInstance()->getSkillObjById(o["id"].str());
    if (learned.isAbsent()) return;

    const Value order = learned.opt("order");
    // A learned skill without an "order" has no slot and goes to the temporary button at the end.
    if (order.isPresent() && !order.str().empty()) {
        const int slot = toInt(order.toNumber());
        // Slots count from 1. With four buttons, 4 is the last one, and a skill with 0 or 5 is
        // dropped rather than moved to the temporary button.
        if (slot < 1 || slot > static_cast<int>(skillBtnV.size())) return;
        const auto& button = skillBtnV[slot - 1];
        // The new logic is not kept here; SkillIcoLogic::of finds it again through its button.
        if (!SkillIcoLogic::of(button)) make<SkillIcoLogic>(button, fighter, o);
        return;
    }
    make<SkillIcoLogic>(tmpSkillBtn, fighter, o);
}

// Two separate guards, so an error in the base class's handling does not keep the touch from the
// skill buttons.
void ZFightUI2::touchPointHandle(bool isBegin, Point p) {
    guard("touchPointErr:", [&] { ZFightUI::touchPointHandle(isBegin, p); });
    guard("touchPointHandleErr:", [&] { skillTouch(isBegin, p); });
}

// A beginning touch goes to one button at most, the temporary one first and then the slots from
// last to first. An ending touch has no hit test: it releases the temporary button and the visible
// slot buttons wherever the finger is.
void ZFightUI2::skillTouch(bool isBegin, Point p) {
    if (isRootGone() || !tmpSkillBtn) return;
    if (!isBegin) {
        ButtonLogic::touchEnd(tmpSkillBtn);
    } else if (ZHitCheck::checkHitDisplay(tmpSkillBtn, p)) {
        pressSkillButton(tmpSkillBtn);
        if (const auto logic = SkillIcoLogic::of(tmpSkillBtn)) logic->click();
        return;
    }
    const auto fighter = person();
    if (!fighter || fighter->isDisposed()) return;
    // A copy, so the iterators stay valid if a handler changes skillBtnV during the loop.
    const auto buttons = skillBtnV;
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
        if (!(*button)->visible() || (*button)->alpha() == 0) continue;
        if (!isBegin) {
            ButtonLogic::touchEnd(*button);
            continue;
        }
        if (!ZHitCheck::checkHitDisplay(*button, p)) continue;
        pressSkillButton(*button);
        if (const auto logic = SkillIcoLogic::of(*button)) logic->click();
        return;
    }
}

// Keeps one button pressed at a time. With A pressed at 0 ms and B at 300 ms, A is released at 300
// and B at 800. Pressing a button that is still down returns early and does not extend its time.
void ZFightUI2::pressSkillButton(const Ref<ZClip>& button) {
    if (button == pTouchDown_ && !ButtonLogic::isTouchEnd(button)) return;
    if (pTouchDown_) ButtonLogic::touchEnd(pTouchDown_);
    pTouchDown_ = button;
    ButtonLogic::touchDown(button, false);
    ZSetTimeout::clearTimeout(releaseTimer_);
    releaseTimer_ = ZSetTimeout::setTimeout(bind(&ZFightUI2::releasePressed), kPressedMs);
}

// Leaves pTouchDown_ set, which is why pressSkillButton also asks isTouchEnd before it ignores a
// repeated press.
void ZFightUI2::releasePressed() {
    releaseTimer_ = 0;
    if (pTouchDown_) ButtonLogic::touchEnd(pTouchDown_);
}

// The checks come before any change, so a refused use is neither counted nor followed by a
// cool-down. An accepted one is counted and starts its cool-down before useItemLogic applies the
// effect.
void ZFightUI2::useItem(const Value& o) {
    const std::string id = o["itemId"].str();
    if (cdTimeObj.isRecord() && cdTimeObj.has(Key(id))) return;
    const auto role = RoleInfo::getInstance();
    if (const auto hero = role->user(); hero && (hero->isDie || hero->isXuanyuning)) return;
    const Value fight = ParseMosterLogic::fightInfo;
    if (!fight.isRecord()) return;
    // A draught that heals would be gone for nothing at full health.
    if (role->refuseHealAtFullHealth(id)) return;

    if (!fight.opt("useItem").isRecord()) fight.set("useItem", Value::record());
    const Value uses = fight["useItem"];
    if (!uses.opt(Key(id)).isRecord()) uses.set(Key(id), Value::record({{"num", 0}}));
    const Value entry = uses[Key(id)];
    entry.set("num", entry["num"].toNumber() + 1);

    const Value cd = role->prop.opt(Key(id)).opt("cd");
    // A number or a numeric text counts, so "5000" gives 5000; a missing value or a text that is
    // no number gives 3000.
    const double length =
        cd.isNumber() || (cd.isText() && !std::isnan(cd.toNumber())) ? cd.toNumber() : kDefaultItemCD;
    if (!cdTimeObj.isRecord()) cdTimeObj = Value::record();
    cdTimeObj.set(Key(id), Value::record({{"cd", length}, {"mcd", length}}));
    flushItems();
    const auto hero = role->user();
    // Read before the effect, so that the difference is what the item changed: from 300 to 450
    // health, 150 is passed to saveItemUses. Without a hero it is 0.
    const double before = hero ? hero->hp : 0;
    role->useItemLogic(id);
    ParseMosterLogic::saveItemUses(hero ? hero->hp - before : 0);
}

// Null outside a fight and for an item not yet used in it; otherwise the entry whose "num" useItem
// counts up.
Value ZFightUI2::getUseItemObj(const Value& id) {
    const Value fight = ParseMosterLogic::fightInfo;
    if (!fight.isRecord()) return nullptr;
    const Value entry = fight.opt("useItem").opt(Key(id.str()));
    return entry.isPresent() ? entry : Value(nullptr);
}

void ZFightUI2::dispose() {
    // The skill logics hear the fighter, who may outlive the HUD.
    for (const auto& button : skillBtnV)
        if (const auto logic = SkillIcoLogic::of(button)) logic->dispose();
    for (const auto& button : {tmpSkillBtn, shanbi})
        if (const auto logic = SkillIcoLogic::of(button)) logic->dispose();
    // Released here because the timer that would do it is cancelled next.
    if (pTouchDown_) {
        ButtonLogic::touchEnd(pTouchDown_);
        pTouchDown_ = nullptr;
    }
    if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(std::exchange(releaseTimer_, 0));
    ZFightUI::dispose();
}

}  // namespace quorin
