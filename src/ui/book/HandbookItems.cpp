#include <cmath>

#include <fmt/format.h>

#include "game/combat/ExecBufferLogic.h"
#include "game/role/RoleInfo.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"
#include "ui/book/Handbook.h"

namespace quorin {

namespace {

/// `tipsType` while the panel is open: the item popup offers "use".
constexpr int kUseTips = 5;
constexpr double kPanelInSeconds = 1;
constexpr double kPanelOutSeconds = 0.5;
constexpr double kRefillMs = 100;
constexpr int kItemsPerRow = 4;
/// The row type of a healing item, which compares loosely.
constexpr double kHealingType = 4.1;

RoleInfo& role() {
    return *RoleInfo::getInstance();
}

bool isHealing(const Value& row) {
    return row.opt("type") == Value(kHealingType) && row.opt("skillID").truthy();
}

/// The per cent of health that the last "hp" function of a healing item restores, or none.
std::vector<double> healingShares(const Value& row) {
    std::vector<double> shares;
    const Value functions = RoleInfo::getSkillContent(row.opt("skillID").str());
    for (const Value& function : functions.items()) {
        if (function.opt("var") != "hp") continue;
        const Value amount = ExecBufferLogic::checkVal(function);
        if (amount.opt("bl").truthy()) shares.push_back(amount["num"].toNumber());
    }
    return shares;
}

/// Whether the soul has a current health below full: the page shows a health of 0 as full too.
bool isHurt(const Value& soul) {
    const double current = soul.opt("hp").toNumber();
    return !std::isnan(current) && current != 0;
}

double scriptExp(const Value& row) {
    const Value script = Util::formatParams(row.opt("script"));
    return script.opt("exp").toNumber();
}

}  // namespace

void Handbook::openItems() {
    if (!itemsPanel_ || !leftFace_) return;
    GameUtil::tipsType = kUseTips;
    GameUtil::useLogic = bind(&Handbook::useLogic);
    GameUtil::showTipLogic = bind(&Handbook::showTipLogic);
    leftFace_->addChild(itemsPanel_);
    Tween::cancel(itemsTween_);
    itemsTween_ = Tween::to(Value(itemsPanel_), kPanelInSeconds, {{"alpha", 1}});
    fillItems();
    if (!isListeningItems_) {
        RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_MODIFY_PROP, bind(&Handbook::itemsChanged));
        isListeningItems_ = true;
    }
}

void Handbook::fillItems() {
    refillTimer_ = 0;
    if (!bag_ || isDispose_) return;
    const Value list = Value::list();
    const Value items = role().item();
    for (int k = items.size() - 1; k >= 0; --k) {
        const Value entry = items[k];
        const Value row = role().prop.opt(entry.opt("itemId").toKey());
        if (!row.isRecord()) continue;
        const Value type = row.opt("type");
        if (type != Value(1) && type != Value(kHealingType)) continue;
        // Scrolls, books and the like share the type, yet feeding cannot use them.
        if (isHealing(row) || row.opt("script").truthy()) list.push(entry);
    }
    bag_->show(list, kItemsPerRow);
}

void Handbook::itemsChanged() {
    // On the wall clock: the book is fed from over the hero screen, which stops the game clock, and a refill
    // held with it left the last of a stack in the list after it was used up.
    Timer::clear(refillTimer_);
    refillTimer_ = Timer::setTimeout(bind(&Handbook::fillItems), kRefillMs);
}

void Handbook::closeItems() {
    if (itemsPanel_) {
        Tween::cancel(itemsTween_);
        const Ref<ZClip> panel = itemsPanel_;
        itemsTween_ = Tween::to(Value(panel), kPanelOutSeconds, {{"alpha", 0}},
                                {.onComplete = [panel] { panel->removeFromParent(); }});
    }
    if (isListeningItems_) {
        RoleInfo::getInstance()->removeEventListener(RoleInfo::EVENT_MODIFY_PROP,
                                                     bind(&Handbook::itemsChanged));
        isListeningItems_ = false;
    }
    resetItemHooks();
}

void Handbook::resetItemHooks() {
    if (GameUtil::useLogic != bind(&Handbook::useLogic)) return;
    GameUtil::tipsType = 0;
    GameUtil::useLogic = nullptr;
    GameUtil::showTipLogic = nullptr;
}

Value Handbook::showTipLogic(const Value& item, int count) {
    const Value row = role().prop.opt(item.opt("itemId").toKey());
    if (!row.isRecord()) return {};
    if (isHealing(row)) {
        const auto shares = healingShares(row);
        if (shares.empty()) return {};
        return Value(Text(fmt::format("恢复 {}% 体力", quorin::toText(shares.back()))));
    }
    if (!row.opt("script").truthy()) {
        const double potential = std::ceil(row.opt("money").toNumber() / 3) * count;
        return Value(Text("增加" + quorin::toText(potential) + "潜力"));
    }
    const double exp = scriptExp(row);
    if (std::isnan(exp)) return {};
    return Value(Text("增加" + quorin::toText(exp * count) + "经验"));
}

void Handbook::useLogic(const Value& item, int count) {
    if (!soul_.isRecord()) return;
    const std::string itemId = item.opt("itemId").str();
    const Value row = role().prop.opt(Key(itemId));
    if (!row.isRecord()) return;
    const bool healing = isHealing(row);
    if (!healing && !row.opt("script").truthy()) return;
    count = std::max(count, 1);
    // Only items that the bag really holds may act; taking them out comes first.
    if (role().getItemNum(itemId) < count) return;
    if (role().sellItem(itemId, count, 0) != RoleInfo::kDone) return;
    const bool isFed = !healing && feed(row, count);
    if (healing) heal(row);
    role().saveSoul(soul_);
    // The partner's experience and level stand on other screens too, such as the roster heads of the hero
    // screen beneath, which redraw on this event as they do after any partner's gain.
    if (isFed) role().announce(RoleInfo::EVENT_DATA_CHANGE);
    redrawContent();
}

bool Handbook::heal(const Value& row) {
    const Value soul = soul_;
    // A heal must never bring a soul that the page shows as whole below full health.
    if (soul.opt("isDie").truthy() || !isHurt(soul)) return false;
    int level = 1;
    const double maxHP = fightRecord(soul, level).opt("hp").toNumber();
    if (std::isnan(maxHP) || maxHP <= 0) return false;
    bool healed = false;
    for (const double share : healingShares(row)) {
        if (!isHurt(soul)) break;
        const double raised = soul["hp"].toNumber() + share / 100 * maxHP;
        healed = true;
        if (raised >= maxHP) {
            soul.remove("hp");
        } else {
            soul.set("hp", raised);
        }
    }
    return healed;
}

bool Handbook::feed(const Value& row, int count) {
    const double exp = scriptExp(row);
    if (std::isnan(exp)) return false;
    const Value soul = soul_;
    if (!soul.opt("info").isRecord()) soul.set("info", Value::record());
    const Value info = soul["info"];
    const double before = givenOr(info.opt("exp").toNumber(), 0);
    const int oldLevel = getLvFromExp(before);
    info.set("exp", before + exp * count);
    const int newLevel = getLvFromExp(before + exp * count);
    if (newLevel != oldLevel) {
        soul.remove("hp");
        Util::showTip(fmt::format("等级提升到了{}级！", newLevel));
    }
    return true;
}

}  // namespace quorin
