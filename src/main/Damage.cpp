#include <algorithm>
#include <cmath>
#include <set>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/BatiLogic.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "main/ZHitNumLogic.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kPlayerSide = "-1";
/// How long a skill's stun lasts.
constexpr double kStunMs = 5000;
/// A second direct hit of a pair within this time deals only its share of the time.
constexpr double kHitRateMs = 1000;
/// An armour break that no gauge survives.
constexpr double kTrueArmourBreak = -1e14;
/// At most this share of a boss's health goes in one blow from an attacker not above it.
constexpr double kBossCap = 0.3;
/// A shown critical number must be at least this many times the maximum attack.
constexpr double kCritShowFactor = 1.5;
/// The minimum against the player counts only within this many levels, unless a boss strikes.
constexpr int kMinimumLevels = 10;

/// The cool-downs of the effects that equipment adds to a blow.
constexpr double kBurnCdMs = 3000;
constexpr double kParalysisCdMs = 5000;
constexpr double kSlowCdFactor = 1.5;

bool isPlayerSide(std::string_view group) {
    return group == kPlayerSide;
}

std::string numberText(double number) {
    return Value(number).toText();
}

/// The value record {num, bl} of one running buffer, or null.
Value bufferValue(const Ref<ZGameSprite>& actor, Key var) {
    const Value valObj = actor->getBufferCatchObj().opt(var).opt("valObj");
    return valObj.isRecord() ? valObj : Value(nullptr);
}

/// What a buffer value takes from, or adds to, `base`: a share of it for a percentage, else its number.
double bufferAmount(const Value& valObj, double base) {
    const double num = valObj["num"].toNumber();
    return valObj["bl"].truthy() ? base * num / 100 : num;
}

}  // namespace

/// One hit, as it is resolved.
struct ZHitNumLogic::Damage {
    ZHitNumLogic& numbers;
    const Ref<ZGameSprite>& target;
    const Value& data;
    /// The actor whose box struck, and the fighter at the end of its owners.
    Ref<ZGameSprite> a0;
    Ref<ZGameSprite> a;
    Value attackerData;
    Value targetData;
    /// The striking box's options, and the parameters of the attacker's skill.
    Value ho;
    Value params;
    double max = 0;
    double min = 0;
    /// One per cent of the target's maximum health.
    double m = 0;
    double dmg = 0;
    int la = 1;
    int lt = 1;
    /// The box gives the damage itself.
    bool isFixed = false;
    /// The target's own numbers give the damage.
    bool isTargetSet = false;
    bool crit = false;
    double t = 1;
    double k = 1;
    /// The change of the armour gauge; NaN while none is known.
    double armour = kNaN;
    /// The attacker's life steal in per cent; NaN without.
    double lifeSteal = kNaN;

    bool findAttacker();
    void readSkillParams();
    void range();
    void roll();
    void applySkill();
    void applyProportion();
    void applyDefences();
    void applyCritical();
    void applyTargetBuffers();
    void startEquipmentEffects();
    void breakArmour();
    Value record();
};

bool ZHitNumLogic::Damage::findAttacker() {
    a0 = data.opt("gs").as<ZGameSprite>();
    if (!a0) return false;
    if (a0->fightData().isAbsent() && !a0->prop_user) {
        trace(fmt::format(R"(??!!什么情况？{} {})", a0->mcName(), a0->isDispose()));
        return false;
    }

    a = a0;
    std::set<const ZGameSprite*> seen{a.get()};
    while (a->prop_user && seen.insert(a->prop_user.get()).second) a = a->prop_user;
    attackerData = a->fightData();
    targetData = target->fightData();
    if (attackerData.isAbsent() || targetData.isAbsent()) {
        trace(fmt::format(R"(??!!什么情况？{} {} {} {})", a->mcName(), target->mcName(), a->isDispose(),
                          target->isDispose()));
        return false;
    }
    return true;
}

void ZHitNumLogic::Damage::readSkillParams() {
    const Value skill = a0->getCurrSkillObj();
    if (!skill.isRecord()) return;

    params = skill["effectObj"];
    if (params.isAbsent()) params = skill["effect_obj"];
    if (params.isAbsent() && skill["effect"].isPresent()) {
        params = Util::formatParams(skill["effect"]);
        if (params.isPresent()) skill.set("effect_obj", params);
    }
    if (!params.isRecord()) {
        params = nullptr;
        return;
    }
    // Such parameters belong to the boxes that say so.
    if (params.has("区域数值") && !(ho.isRecord() && ZGameSprite::checkOI("区域数值", ho))) params = nullptr;
}

void ZHitNumLogic::Damage::range() {
    max = attackerData["maxAtk"].toNumber();
    min = attackerData["minAtk"].toNumber();
    la = numbers.getLV(attackerData);
    lt = numbers.getLV(targetData);

    if (ho.opt("max").isPresent()) {
        max = ho["max"].toNumber();
        isFixed = true;
    }
    if (ho.opt("min").isPresent()) min = ho["min"].toNumber();

    m = target->maxHP / 100;
    if (attackerData["smaxAtk"].isPresent()) max = m * attackerData["smaxAtk"].toNumber();
    if (attackerData["sminAtk"].isPresent()) min = m * attackerData["sminAtk"].toNumber();
}

void ZHitNumLogic::Damage::roll() {
    const Value buffers = a->getBufferCatchObj();
    if (buffers.isRecord()) {
        for (const auto& [var, buffer] : buffers.entries()) {
            if (var.view() != "atk" && var.view() != "法atk") continue;
            const Value valObj = buffer.opt("valObj");
            if (!valObj.isRecord()) continue;
            const bool isShare = valObj["bl"].truthy();
            const double num = valObj["num"].toNumber();
            max += isShare ? max * num / 100 : num;
            min += isShare ? min * num / 100 : num;
        }
    }
    dmg = (max - min) * Util::getRandom() + min;
}

void ZHitNumLogic::Damage::applySkill() {
    if (!params) return;

    if (params.has("最大伤害")) dmg = max;
    if (const Value stun = params["眩晕"]; stun.isPresent() && Util::randomProbability(stun.toInt()))
        target->xuanyun(kStunMs);

    const Ref<ZAI> ai = target->getAi();
    const bool isRanged = ai && (ai->type == "远" || ai->type == "远主近辅");
    if (params["远程伤害"].isPresent() && isRanged) {
        k *= params["远程伤害"].toNumber() / 100;
    } else if (params["伤害"].isPresent()) {
        k *= params["伤害"].toNumber() / 100;
    }
}

void ZHitNumLogic::Damage::applyProportion() {
    if (!params || params["比例伤害"].isAbsent()) return;

    const int d = lt - la;
    const double full = m * params["比例伤害"].toNumber();
    const double p = params.has("最大伤害") ? full : full * (0.8 + 0.2 * Util::getRandom());
    bool isTaken = false;
    if (!isTargetSet) {
        isTaken = d < 10 && p > dmg;
    } else if (d >= 10) {
        isTaken = p < dmg;
    } else if (d <= -5) {
        isTaken = p > dmg;
    } else {
        isTaken = true;
    }
    if (!isTaken) return;
    dmg = p;
    k = 1;
}

void ZHitNumLogic::Damage::applyDefences() {
    if (!isTargetSet && !isFixed) dmg = std::max(dmg - targetData["def"].toNumber(), 0.01);

    if (params && params["dps"].isPresent()) t = params["dps"] == "false" ? 1 : params["dps"].toNumber();

    const bool isArmoured = target->btl && !target->btl->force();
    if (!isFixed && isArmoured && !(params && params.has("无视霸体防御")))
        dmg = std::max(dmg - targetData["btdef"].toNumber(), 0.01);
}

void ZHitNumLogic::Damage::applyCritical() {
    crit = k >= 2;
    dmg *= t;
    dmg *= k;
    if (!crit && Util::randomProbability(toInt(attackerData["crit"].toNumber()))) {
        dmg *= 2;
        crit = true;
    }
    if (const Value scale = ho.opt("hitNumScale"); scale.isPresent()) {
        dmg *= scale.toNumber();
        if (scale.toNumber() > 1) crit = true;
    }
}

void ZHitNumLogic::Damage::applyTargetBuffers() {
    if (const Value defence = bufferValue(target, "防御"))
        dmg = std::max(dmg - bufferAmount(defence, dmg), 0.0);
    if (const Value cap = targetData["numObj"].opt("maxDefNum"); cap.isPresent())
        dmg = std::min(dmg, m * cap.toNumber());
}

void ZHitNumLogic::Damage::startEquipmentEffects() {
    const Value eother = attackerData["eother"];
    if (isFixed || !eother.isRecord()) return;

    const double now = ZSetTimeout::getNow();
    // The last start is kept with the attacker's fight data, in the damage record or beside the value.
    const auto isCooled = [&](const Value& holder, Key key, double cd) {
        const Value last = holder[key];
        if (last.isPresent() && !(now - last.toNumber() > cd)) return false;
        holder.set(key, now);
        return true;
    };
    const auto ticks = [&](Key key) {
        const int n = eother[key].toInt();
        return n > 0 ? n : 1;
    };
    const auto start = [&](const std::string& effect, const Value& hitOptions) {
        target->showEffectByString(effect, 0, a, hitOptions);
    };

    if (const Value burn = eother["燃烧伤害"]; burn.isRecord() && isCooled(burn, "time", kBurnCdMs))
        start(fmt::format("effect:持续炎,属性:火,攻击判定,持续间隔时间:500,持续次数:{}", ticks("燃烧次数")),
              burn);
    if (const Value poison = eother["毒伤害"]; poison.isRecord() && isCooled(poison, "time", kBurnCdMs))
        start(fmt::format("effect:持续毒,属性:毒,攻击判定,持续间隔时间:500,持续次数:{}", ticks("毒次数")),
              poison);
    if (const Value slow = eother["减速持续时间"]; slow.isPresent()) {
        const double d = slow.toNumber() * 1000;
        if (!isNaN(d) && isCooled(eother, "减速持续时间_CD", kSlowCdFactor * d)) {
            start(fmt::format(
                      "effect:持续冰,持续间隔时间:{},持续次数:1,叠加颜色:0x00ffff,速率:0.5,b:add,属性:冰",
                      numberText(d)),
                  slow);
        }
    }
    if (const Value paralysis = eother["麻痹次数"];
        paralysis.isPresent() && isCooled(eother, "麻痹次数_CD", kParalysisCdMs)) {
        start(fmt::format("effect:持续雷,持续间隔时间:2000,持续次数:{},属性:雷,挨打动作,b:add",
                          paralysis.toText()),
              paralysis);
    }
    if (eother["吸血比例"].isPresent()) lifeSteal = eother["吸血比例"].toNumber();
}

void ZHitNumLogic::Damage::breakArmour() {
    if (const Value armourBreak = bufferValue(a, "破甲")) armour = -bufferAmount(armourBreak, dmg);
    if (a->getBufferCatchObj().opt("真破甲").isPresent()) armour = kTrueArmourBreak;
    if (a->hitDie) dmg = target->maxHP;
}

Value ZHitNumLogic::Damage::record() {
    const Value result = Value::record({{"hp", -dmg}});
    if (crit) result.set("isCrit", true);

    if (data["isBuffer"].truthy() || isFixed) {
        armour = 0;
    } else if (target->btl && params && params["霸体消减"].isPresent()) {
        armour = -target->maxBatiNum * params["霸体消减"].toNumber() / 100;
        if (-armour < dmg) armour = -dmg;
    }
    if (!isNaN(armour)) result.set("armorNum", armour);

    double f = getLvScale(la, lt);
    const Ref<ZGameSprite> user = RoleInfo::getInstance()->user();
    const bool isAgainstPlayer = isPlayerSide(target->group());
    // The floor is multiplied by the level factor here and again below: against the player, a monster's
    // minimum grows with the square of the factor. Stage difficulty rests on it.
    if (isAgainstPlayer && user && !user->isDispose() &&
        (std::abs(la - lt) <= kMinimumLevels || attackerData["boss"] == "1")) {
        const double floor = m * f;
        if (floor > -result["hp"].toNumber()) {
            if (result["armorNum"].isAbsent()) result.set("armorNum", result["hp"]);
            result.set("hp", -floor);
        }
    }

    // Levels weigh only against the player's side.
    if (f > 1 && isPlayerSide(a->group())) f = 1;
    if (f < 1 && isAgainstPlayer) f = 1;
    result.set("hp", result["hp"].toNumber() * f);
    if (result["armorNum"].isPresent()) result.set("armorNum", result["armorNum"].toNumber() * f);

    if (la <= lt && targetData["boss"] == "1")
        result.set("hp", std::max(result["hp"].toNumber(), -kBossCap * target->maxHP));
    if (!isNaN(lifeSteal)) a->modifyHP(-result["hp"].toNumber() * lifeSteal / 100);

    if (const Value scale = ho.opt("armorNumScale"); scale.isPresent()) {
        const double s = scale.toNumber();
        if (s < 0) {
            result.set("armorNum", 0);
        } else {
            const Value present = result["armorNum"];
            result.set("armorNum", (present.isPresent() ? present.toNumber() : result["hp"].toNumber()) * s);
        }
    }

    if (crit) {
        const double hp = -result["hp"].toNumber();
        if (max * kCritShowFactor > hp) {
            result.set("isCrit", false);
        } else {
            result.set("isCrit", true);
            result.set("crits", hp / max);
        }
    }
    return result;
}

Value ZHitNumLogic::underAttack(const Ref<ZGameSprite>& u_g, const Value& data) {
    if (!u_g) return nullptr;

    Damage hit{*this, u_g, data};
    hit.ho = data.opt("h_o");
    if (!hit.findAttacker()) return nullptr;

    if (!data["isBuffer"].truthy()) hit.t = getHitTimeScale(hit.a, u_g);
    hit.range();

    // Without the player's actor the sides cannot be told apart, and the hit deals nothing. Story scenes
    // without a hero rely on such harmless blows.
    const Ref<ZGameSprite> user = RoleInfo::getInstance()->user();
    if (!user) return nullptr;
    if (u_g->group() != user->group()) {
        const auto targetSet = [&](Key key, double& bound) {
            if (hit.targetData[key].isAbsent()) return;
            bound = hit.m * hit.targetData[key].toNumber();
            hit.isTargetSet = true;
        };
        targetSet("smaxDef", hit.max);
        targetSet("sminDef", hit.min);
    }

    hit.roll();
    hit.readSkillParams();
    hit.applySkill();
    hit.applyProportion();
    hit.applyDefences();
    hit.applyCritical();
    hit.applyTargetBuffers();
    hit.startEquipmentEffects();
    hit.breakArmour();
    const Value result = hit.record();
    u_g->uaObj = result;
    return result;
}

double ZHitNumLogic::getLvScale(int aNum, int uNum) {
    const int delta = aNum - uNum;
    const int gap = std::abs(delta);
    if (gap <= 3) return 1;
    const double s = gap >= 15 ? 3 : 1 + 2.0 * (gap - 3) / 12;
    return delta > 0 ? s : 1 / s;
}

double ZHitNumLogic::getHitTimeScale(const Ref<ZGameSprite>& a_g, const Ref<ZGameSprite>& u_g) {
    if (!hitCatch) {
        hitCatch.emplace();
        if (const Ref<ZWorld> world = ZWorld::instance)
            world->addEventListener(ZWorld::EVENT_DISPOSE, bind(&ZHitNumLogic::worldDisposeHandle));
    }

    const double now = Clock::now();
    auto& pairs = hitCatch->pairs;
    const std::pair key{static_cast<const void*>(a_g.get()), static_cast<const void*>(u_g.get())};
    const auto known = pairs.find(key);
    // An entry whose actors are gone belongs to others that took their place in memory.
    const bool isKnown =
        known != pairs.end() && known->second.attacker.lock() == a_g && known->second.target.lock() == u_g;
    const double last = isKnown ? known->second.time : kNaN;
    pairs.insert_or_assign(key, HitTimes::Pair{a_g, u_g, now});
    if (isNaN(last) || now - last > kHitRateMs) return 1;
    return (now - last) / kHitRateMs;
}

void ZHitNumLogic::worldDisposeHandle() {
    hitCatch.reset();
}

}  // namespace quorin
