/*
 * Carries one strike through fixed steps: count the hit, run the skill buffers of both sides,
 * fetch a record from the underAttack plugin, adjust its hp, heal the attacker, apply the loss and
 * start the buffers that the record lists. The same mutable record travels from the plugin to the
 * listeners and back to the caller, so a later step sees what an earlier one wrote. An hp below
 * zero is a loss. The order matters: scale, guard and instant kill change hp before life steal
 * reads it, while the kept attack and defence factors come in afterwards, in apply.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/PowerLogic.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The actor: taking damage. A hit that the reaction has accepted, or a tick of a lasting effect, asks the
// combat numbers for a damage record and applies it.

namespace quorin {
namespace {

using C = ZGameSprite;

/// From this many hits in a row the target shows its count.
constexpr int kShownHitCount = 3;
/// A guarded blow costs this share of its damage.
constexpr double kGuardedShare = 0.2;
constexpr double kCritScale = 2;
// Negative like any loss. It replaces the hp worked out so far, and the kept factors in apply
// still act on it.
constexpr double kHitKill = -100000;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("underAttackModifyHPLogic", &C::underAttackModifyHPLogic, {{}, {}, 1, 0})
                          .method("startSave", &C::startSave)
                          .staticField("isStopAttackNum", &C::isStopAttackNum);

/// The factor that an actor's running effect keeps under that key, or NaN.
double keptFactor(const Ref<ZGameSprite>& actor, Key key) {
    // NaN stands for "no factor", and apply tests for it before using the result, since a NaN
    // would spread into hp.
    if (!actor || !actor->ebl) return kNaN;
    const Value entry = actor->ebl->checkKeep(key);
    if (entry.isAbsent()) return kNaN;
    // The same key is used twice: to find the running entry, and then to pick the factor from its
    // property record.
    return entry.opt("property").opt(key).toNumber();
}

}  // namespace

// Adds no state of its own to the facet. The methods are const and yet change the actor and the
// record they are given.
struct ZGameSprite::Damage : ActorFacet {
    using ActorFacet::ActorFacet;

    void countHit(const Ref<ZGameSprite>& attacker, const Value& hit, Point at) const;
    void runSkillBuffers(const Ref<ZGameSprite>& attacker, const Value& hit) const;
    Value askForDamage(const Value& hit) const;
    void stealLife(const Ref<ZGameSprite>& attacker, const Value& hit, const Value& record) const;
    void apply(const Ref<ZGameSprite>& attacker, const Value& record, Point at) const;
    void addToTotals(const Ref<ZGameSprite>& attacker, double hp) const;
    void startBuffers(const Ref<ZGameSprite>& attacker, const Value& record) const;
    Point hitPoint(const Value& hit) const;
};

// Returns the damage record, or an empty value if the hit is marked to do no damage. hitType 0 is
// the one kind that adds to the hit count and that can be guarded. A damageScale of NaN leaves the
// plugin's hp as it is.
Value ZGameSprite::underAttackModifyHPLogic(const Ref<ZGameSprite>& attacker, const Value& hit,
                                            double damageScale, int hitType) {
    if (hit.isAbsent() || hit["isNoHitCheck"].truthy() || hit.opt("h_o").opt("nhc").truthy()) return {};

    const Damage steps{*this};
    Value record;
    guard("underAttackModifyHPLogic err:", [&] {
        // Fixed before any buffer runs, so a buffer that moves the actor does not shift the point.
        const Point at = steps.hitPoint(hit);
        if (hitType == 0) steps.countHit(attacker, hit, at);
        steps.runSkillBuffers(attacker, hit);
        record = steps.askForDamage(hit);

        // A record may carry only buffers: it is given no health change of its own.
        const bool hasHP = record.isPresent() && record["hp"].isPresent();
        if (hasHP && !isNaN(damageScale)) {
            double hp = record["hp"].toNumber() * damageScale;
            // A scale of exactly 2 already counts as critical: hp -50 becomes -100 and the record
            // is marked.
            if (damageScale >= kCritScale) record.set("isCrit", true);
            // Every hit costs at least one point.
            if (!(std::abs(hp) >= 1)) hp = -1;
            // The negated comparison above also catches NaN. An hp of -0.4 at scale 2 gives -0.8,
            // which is raised to a full -1.
            record.set("hp", hp);
        }
        // Comes after the scale, so a critical hit can be guarded too: -100 is cut to -20.
        if (hasHP && hitType == 0 && checkIsFangyu(hit["h_o"], hit["u_o"]))
            record.set("hp", record["hp"].toNumber() * kGuardedShare);
        // Overrides scale and guard, and makes a record if the plugin gave none, so the kill does
        // not depend on the plugin's answer.
        if (Util::isHitkill && name != "user" && group() != kPlayerGroup) {
            if (record.isAbsent()) record = Value::record();
            record.set("hp", kHitKill);
        }
        if (record.isPresent()) record.set("hitType", hitType);

        // Heals by hp as it stands here, before apply brings in the kept factors.
        steps.stealLife(attacker, hit, record);
        bufferHitFin();
        if (attacker) attacker->bufferHitFin();
        // The test is made afresh instead of using hasHP, because the instant kill may have added
        // hp since.
        if (record.isPresent() && record["hp"].isPresent()) steps.apply(attacker, record, at);
        // Comes after apply, so an effect that this hit starts does not alter the damage of the
        // same hit.
        steps.startBuffers(attacker, record);

        // Zero switches the draw off. Otherwise the struck actor, not the attacker, turns rigid
        // when the draw fails.
        if (attacker && attacker->randHitNoRighdBody != 0 &&
            !Util::randomProbability(toInt(attacker->randHitNoRighdBody)))
            isRigidBody = true;
    });
    return record;
}

// A point whose y is not a number is refused, and a spot above the actor is used. With y 400,
// jumpY -50, waitHeight 120 and scaleY 1 that is y 230.
Point ZGameSprite::Damage::hitPoint(const Value& hit) const {
    const Value p = hit["p"];
    if (p.isPresent() && !isNaN(p["y"].toNumber())) return {p["x"].toNumber(), p["y"].toNumber()};
    return {actor.x(), actor.y() + actor.jumpY() - actor.waitHeight() * actor.scaleY()};
}

// Both sides count the hit, the attacker's part being skipped if there is none. The text needs a
// count above 3, so the first one shown is "hit4".
void ZGameSprite::Damage::countHit(const Ref<ZGameSprite>& attacker, const Value& hit, Point at) const {
    actor.addHitNum(attacker, hit);
    if (attacker) attacker->addAttackHitNum(&actor, hit);
    const auto scene = actor.placedWorld();
    // The word before the count: the counter over the head shows the count before the word.
    if (scene && actor.hitNum > kShownHitCount)
        scene->showEffectText("hit" + std::to_string(actor.hitNum), actor.x(), at.y);
}

// The attacker's current skill is aimed at this actor, while this actor's own skill runs without a
// target.
void ZGameSprite::Damage::runSkillBuffers(const Ref<ZGameSprite>& attacker, const Value& hit) const {
    if (attacker) {
        if (const Value skill = attacker->getCurrSkillObj(); skill.isPresent())
            attacker->execBufferByObj(skill, &actor, false, hit);
    }
    if (const Value skill = actor.getCurrSkillObj(); skill.isPresent())
        actor.execBufferByObj(skill, {}, false, hit);

    // Expiry is checked after both skills have run and before the caller asks for the damage.
    actor.checkBufferTimeout();
    if (attacker) attacker->checkBufferTimeout();
    if (isDebugArea) actor.showDebugBuffer(&actor, attacker);
}

Value ZGameSprite::Damage::askForDamage(const Value& hit) const {
    if (!Util::plugin("underAttack") || isStopAttackNum) return {};
    Value record;
    guard("Util.pluginObj.underAttack:", [&] { record = Util::callPlugin("underAttack", &actor, hit); });
    // Later steps write fields into the result, so an answer that is not a record counts as none.
    return record.isRecord() ? record : Value();
}

// Works only on a loss, and needs the 吸血 option in the text under dape. A loss of 200 with 吸血 at
// 30 heals 60 points.
void ZGameSprite::Damage::stealLife(const Ref<ZGameSprite>& attacker, const Value& hit,
                                    const Value& record) const {
    const Value dape = hit["h_o"].opt("dape");
    if (!attacker || record.isAbsent() || !dape.isText() || !(record["hp"].toNumber() < 0)) return;
    const Value params = Util::formatParams(dape);
    if (!params.has("吸血")) return;

    double percent = params["吸血"].toNumber();
    // The option without a usable number, or with 0, means the full amount.
    if (percent == 0 || isNaN(percent)) percent = 100;
    // A projectile passes the healing on to its owner.
    const Ref<ZGameSprite> healer = attacker->prop_user ? attacker->prop_user : attacker;
    healer->modifyHP(std::abs(record["hp"].toNumber()) * percent / 100, {}, kNaN, record);
}

// Defence divides and attack multiplies: -100 with defence 2 and attack 1.5 ends at -75. Gains of
// health skip both factors and the totals.
void ZGameSprite::Damage::apply(const Ref<ZGameSprite>& attacker, const Value& record, Point at) const {
    double hp = record["hp"].toNumber();
    if (hp < 0) {
        // Zero is left out because it is a divisor here. An attack factor of zero is let through
        // and cancels the loss.
        if (const double defence = keptFactor(&actor, "防御力"); !isNaN(defence) && defence != 0)
            hp /= defence;
        if (const double attack = keptFactor(attacker, "攻击力"); !isNaN(attack)) hp *= attack;
        // Written back so that modifyHP and the listeners get the final number from the record.
        record.set("hp", hp);
        // Power grows by the lost share of full health: 75 of 300 gives 0.25. The maxHP test keeps
        // zero out of the division.
        if (actor.pl && actor.maxHP > 0) actor.pl->modifyPower(-hp / actor.maxHP);
        if (!actor.ai || !actor.ai->noAI) addToTotals(attacker, hp);
    }

    // Health changes before the two events go out, so their listeners meet the actor after the
    // hit.
    actor.modifyHP(hp, at, record["armorNum"].toNumber(), record);
    if (attacker)
        guard("EVENT_ATTACK_NUM err:", [&] { attacker->dispatchEventWith(EVENT_ATTACK_NUM, false, record); });
    guard("EVENT_ATTACK_NUM err:", [&] { actor.dispatchEventWith(EVENT_UNDER_ATTACK_NUM, false, record); });
}

// hp is still negative here, so both totals move downwards. A strike by the player's projectile
// counts as the player's own.
void ZGameSprite::Damage::addToTotals(const Ref<ZGameSprite>& attacker, double hp) const {
    const auto role = RoleInfo::instance;
    const auto player = role ? role->user() : nullptr;
    if (!player) return;
    if (player == &actor) role->underAttackNum += hp;
    if (attacker && (attacker == player || attacker->prop_user == player)) role->attackNum += hp;
}

void ZGameSprite::Damage::startBuffers(const Ref<ZGameSprite>& attacker, const Value& record) const {
    const Value buffers = record.opt("buffer");
    if (!buffers.isList()) return;
    // A snapshot is walked, so a buffer that changes the list while it starts does not disturb the
    // loop.
    const std::vector<Value> rows = buffers.as<List>()->snapshot();
    // Rows start from the last to the first.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Type 2 belongs to the attacker. Without an attacker such a row is dropped, not given to
        // the target.
        if ((*row)["type"] == 2) {
            if (attacker) attacker->execBuffer(*row);
        } else {
            actor.execBuffer(*row);
        }
    }
}

}  // namespace quorin
