/*
 * Uses up items and food for the hero or a partner. useItem tries an item's script first, then
 * healing by a share of the maximum, then its other effects, with an ItemUse carrying the item,
 * the target and the count. Healing and effects are checked before consume takes the pieces, so a
 * refused use costs nothing. eatFood is separate: it takes the price and keeps timed buffs in
 * eatObj_, where eatObj() drops those that have run out.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/role/RecordLists.h"
#include "game/role/RoleInfo.h"
#include "game/role/Trades.h"
#include "platform/time/Date.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// A partner can be healed up to this many times its maximum.
constexpr double kPartnerOverheal = 3;
constexpr std::string_view kEatingLabel = "吃药";
constexpr std::string_view kFullHealthTip = "生命值已经达到上限，不能再继续增加了";

Value effectsOf(const Value& row) {
    return RoleInfo::getSkillContent(row.opt("skillID").str());
}

/// The share of the maximum health that the effects restore; 0 when they do not heal.
double healingShare(const Value& effects) {
    for (const Value& effect : lastFirst(effects)) {
        const std::string val = effect["val"].str();
        // A value of "30%" gives 0.3; a plain "30" is not a share and is passed over.
        if (effect["var"] == "hp" && val.ends_with('%')) return givenOr(parseFloat(val), 0) / 100;
    }
    return 0;
}

/// Completes a fight record by the combat formulas.
Value formatted(const Value& fightData) {
    Util::callPlugin("formatFightData", fightData);
    return fightData;
}

bool refuse(std::string_view tip) {
    Util::showTip(tip);
    return false;
}

/// One use of an item. Each way of using it answers whether it was used.
struct ItemUse {
    // Takes `count` pieces through sellItem at a price of 0; on any answer but kDone the callers
    // grant nothing.
    bool consume() const { return role.sellItem(id, count, 0) == RoleInfo::kDone; }

    bool runScript(const Value& script) const {
        // Entries named `exp` add up here and are granted once, after the pieces are taken: 50
        // with a count of 3 adds 150.
        double exp = 0;
        for (const auto& [key, value] : Util::formatParams(script).entries()) {
            if (key.view() == "exp") {
                exp += value.toNumber();
                continue;
            }
            guard("脚本使用道具异常Err:",
                  [&, &key = key, &value = value] { Util::callPlugin(key, value, count, id, who); });
        }
        // Without experience, it is for the script's functions to consume the item.
        if (!truthy(exp)) return true;
        if (!consume()) return false;

        who ? role.addSoulExp(who["id"].str(), exp * count) : role.addExpLogic(exp * count);
        return true;
    }

    bool healPartner(double share) const {
        const Value soul = role::findLast(role.getSoulArr(), "id", who["id"].str());
        if (!soul) return false;

        // The formulas work on the record they are given, so they get a copy and the partner
        // itself stays as it was.
        const Value data = formatted(soul.deepCopy());
        const double hp = data["hp"].toNumber();
        const double maxHP = data["maxHP"].toNumber();
        // At a maximum of 1000 the cap is 3000: with health at 2900, a share of 0.3 would reach
        // 3200 and is cut to 3000.
        const double cap = maxHP * kPartnerOverheal;
        if (hp >= cap) return refuse("生命值已经达到上限的3倍，不能再继续增加了");
        if (!consume()) return false;

        role.modifyWhoHP(std::min(hp + maxHP * share, cap), soul);
        return true;
    }

    bool healHero(double share) const {
        // A hero sprite has live health and is healed by the item's effects; without one, health
        // is computed from the fight record and the plugin is given the share.
        const auto hero = role.user();
        const Value data = hero ? Value() : formatted(role.getFightData());
        const bool isFull =
            hero ? hero->hp >= hero->maxHP : data["hp"].toNumber() >= data["maxHP"].toNumber();
        if (isFull) return refuse(kFullHealthTip);
        if (hero) return apply();
        if (!consume()) return false;

        Util::callPlugin("modifyRoleHP", share);
        role.announce(RoleInfo::EVENT_DATA_CHANGE);
        return true;
    }

    bool isRunning(const Value& effects) const {
        const Value running = role.user() ? role.user()->getBufferCatchObj() : Value();
        for (const Value& effect : effects.items()) {
            if (role::lookUp(running, effect["var"])) return true;
        }
        return false;
    }

    bool apply() const {
        if (!consume()) return false;

        role.useItemLogic(id);
        role.announce(RoleInfo::EVENT_DATA_CHANGE);
        return true;
    }

    RoleInfo& role;
    const std::string id;
    const Value who;
    const int count;
};

/// Starts the meal's buff among `buffs`, or prolongs it, and gives it.
Value startMealBuff(const Value& buffs, std::string_view id, const Value& row) {
    if (row["hour"].isAbsent()) row.set("hour", 1);
    const double now = ZSetTimeout::getNow();
    const Value buff = role::branch(buffs, id);
    const double end = buff["timeout"].toNumber();
    // A second meal with 20 minutes left and an `hour` of 1 ends 80 minutes from now; when the
    // first has run out, or `over` is "0" or "false", it ends after 60.
    const bool isProlonged = now <= end && row["over"].str() != "0" && row["over"].str() != "false";

    buff.set("id", id);
    buff.set("timeout", (isProlonged ? end : now) + row["hour"].toNumber() * Date::kHour);
    buff.set("startTime", now);
    buff.set("hour", row["hour"]);
    return buff;
}

}  // namespace

bool RoleInfo::useItem(std::string_view id, const Value& who, int useNum) {
    role::reportEachPiece("使用道具", id, useNum);
    const ItemUse use{*this, std::string(id), who, useNum};
    const Value row = prop.opt(id);
    if (!row) return false;
    if (row["script"]) return use.runScript(row["script"]);

    const Value effects = effectsOf(row);
    if (const double share = healingShare(effects); share != 0) {
        return who ? use.healPartner(share) : use.healHero(share);
    }
    if (!who && use.isRunning(effects)) return refuse("该道具当前正在生效中，不能重复使用");
    return use.apply();
}

// True means refused, the reverse of useItem. Without a hero, below full health or for an item
// that does not heal by a share, it shows no tip.
bool RoleInfo::refuseHealAtFullHealth(std::string_view id) {
    const auto hero = user_;
    if (!hero || hero->hp < hero->maxHP || healingShare(effectsOf(prop.opt(id))) == 0) return false;
    Util::showTip(kFullHealthTip);
    return true;
}

void RoleInfo::useItemLogic(std::string_view itemID) {
    const auto hero = user_;
    if (!hero || hero->isDie) return;

    for (const Value& effect : lastFirst(effectsOf(prop.opt(itemID)))) hero->execBuffer(effect);
    if (hero->getIsExistLabel(kEatingLabel)) {
        hero->isHoleMovie = false;
        hero->gotoPlayLabel(std::string(kEatingLabel));
    }
}

int RoleInfo::eatFood(std::string_view id, double money, bool isDiamond) {
    const Value row = prop.opt(id);
    if (!row || row["lv"].toNumber() > level()) return kRefused;
    const Price price = Price::toBuy(row, 1, money, isDiamond);
    if (!price.isAffordableFor(*this)) return kRefused;

    price.isDiamond ? modifyDiamond(toInt(-price.amount)) : modifyGold(toInt(-price.amount));
    if (row["reward"]) guardQuietly([&] { Util::callPlugin("addReward", row["reward"]); });
    // Food without a skill gives at most its reward and starts no buff.
    if (!row["skillID"]) return kDone;

    // Calling eatObj() first clears expired meals and may leave null, so the record is created
    // after it.
    if (!eatObj()) eatObj_ = Value::record();
    const Value buff = startMealBuff(eatObj_, id, row);
    SaveLogic::getInstance()->saveObject("eatCheck", eatObj_);
    announce(EVENT_EAT_START, buff);
    return kDone;
}

Value RoleInfo::eatObj() {
    const Value buffs = eatObj_;
    for (const auto& [id, buff] : buffs.entries()) {
        if (buff["timeout"].toNumber() > ZSetTimeout::getNow()) continue;

        // Removed before the event, so that a listener calling eatObj() does not meet the same
        // buff again.
        buffs.remove(id);
        announce(EVENT_EAT_TIMEOUT, buff);
    }
    eatObj_ = role::unlessEmpty(eatObj_);
    return eatObj_;
}

}  // namespace quorin
