/*
 * Gives a monster fight data, an AI and a handler for the hits it takes. A fighter without fight
 * data goes through init twice: the first pass only attaches a record that calls init back, and
 * the second starts the AI and adds the listener. Each hit then reaches underAttack, which leaves
 * the damage to the target when the "formatFightData" plugin is present and otherwise works it out
 * here. That second path shares one table of last hit times among all fighters.
 */
#include "logic/stage/MosterLogic.h"

#include <map>
#include <string>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/fighter/BasicPerson.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kMinDamage = 10;
constexpr double kDamageSpread = 100;
/// Hits of one attacker on one fighter closer than this are damped.
constexpr double kRepeatMs = 300;
/// A guard takes a tenth of the blow.
constexpr double kGuardScale = 0.1;
/// The hit points of a monster without the combat numbers.
constexpr double kPlainHP = 1000;

/// Attacker -> hit fighter -> the wall-clock time of that attacker's last hit on it. Never emptied, and
/// only compared by identity.
std::map<const void*, std::map<const void*, double>>& pHitTimeCatch() {
    static std::map<const void*, std::map<const void*, double>> times;
    return times;
}

// Picks a general table, from the clip's "ff" when it has one, and lets the fighter's own stored
// table take its place.
void setUpAI(const Ref<BasicPerson>& bp) {
    guard("MosterLogic.init", [&] {
        const Value family = bp->clipProperty("ff");
        std::string table = family.isPresent() ? "通用" + family.str() + "_AI" : "通用近战AI";
        const std::string own = bp->clipTableName("_AI");
        // Only the writable copy of the tables is asked for the fighter's own table.
        guardQuietly([&] {
            if (bp->setAIModelIfStored(own)) table = own;
        });
        Log::debug("加载ai:" + table, Severity::Tip);
        const Ref<ZAI> ai = bp->getAi();
        if (!ai) return;
        // The own table was already applied by setAIModelIfStored, so only a general one is set
        // here.
        if (table != own) ai->setAIModel(table);
        ai->start();
    });
}

}  // namespace

void MosterLogic::init(const Ref<BasicPerson>& bp, int lv, bool autoAI) {
    if (!bp) return;
    if (bp->fightData().isAbsent()) {
        const Value data =
            Value::record({{"fightInit", Function([](const Ref<BasicPerson>& p, int level, bool ai) {
                                // Called with the values of initArgas, so level and autoAI reach
                                // the second pass unchanged.
                                MosterLogic::init(p, level, ai);
                            })},
                           {"initArgas", Value::list({lv, autoAI})}});
        Util::plugin("formatFightData") ? data.set("lv", lv) : data.set("hp", kPlainHP);
        // Applying the data runs the set-up again, now with fight data.
        bp->setFightData(data);
        // Leaving here keeps the AI start and the listener to the second pass.
        return;
    }
    if (autoAI) setUpAI(bp);
    bp->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, Function(&MosterLogic::underAttack));
}

void MosterLogic::underAttack(const Event& event) {
    const auto target = event.currentTarget.as<ZGameSprite>();
    const auto attacker = event.data.opt("gs").as<ZGameSprite>();
    if (!target || !attacker) return;
    const Value attackBox = event.data.opt("h_o");
    double scale = attacker->numScale;
    if (attackBox.opt("hitNumScale").isPresent()) {
        // An attacker scale of 0 or NaN counts as 1 once the attack box brings its own: 0 with
        // hitNumScale 1.5 gives 1.5.
        if (std::isnan(scale) || scale == 0) scale = 1;
        scale *= attackBox["hitNumScale"].toNumber();
    }
    if (Util::plugin("formatFightData")) {
        target->underAttackModifyHPLogic(attacker, event.data, scale);
        return;
    }

    // Remembered before the hit is applied, so that a loose target can be made loose again
    // afterwards.
    const bool wasLoose = !target->isRigidBody;
    double damage = kMinDamage + Random::next() * kDamageSpread;
    // The clip's ratio counts only while the box has not changed the scale: numScale 2 with
    // hitNumScale 1.5 is 3, and the ratio is skipped. NaN never equals itself, hence the separate
    // test.
    if (scale == 1 || scale == attacker->numScale || (std::isnan(scale) && std::isnan(attacker->numScale))) {
        guardQuietly([&] {
            const Value ratio = attacker->clipProperty("other").opt("打击数值比例");
            if (ratio.isPresent()) scale *= ratio.toNumber();
        });
    }
    // A NaN scale leaves the damage as drawn.
    if (!std::isnan(scale)) damage *= scale;

    const double now = Clock::now();
    // A first hit creates the entry as 0, which stands for no earlier hit.
    double& last = pHitTimeCatch()[attacker.get()][target.get()];
    // A hit 60 ms after the last one keeps 60 / 300, so 50 damage becomes 10.
    if (last != 0 && !std::isnan(last) && now - last < kRepeatMs) damage *= (now - last) / kRepeatMs;
    // Damped hits are recorded too, so a fast series stays damped throughout.
    last = now;

    guardQuietly([&] {
        if (!target->ebl) return;
        // A kept "防御力" effect divides the damage: a value of 2 halves it.
        const Value kept = target->ebl->checkKeep("防御力");
        const Value defence = kept.opt("property").opt("防御力");
        if (kept.isPresent() && defence.isPresent() && !std::isnan(defence.toNumber()))
            damage /= defence.toNumber();
    });
    const Value hurtBox = event.data.opt("u_o");
    // The guard holds only if the attack box carries neither of the two guard-breaking marks.
    if (ZGameSprite::checkOI("防御", hurtBox) && !ZGameSprite::checkOI("破防", attackBox) &&
        !ZGameSprite::checkOI("破防弹刀", attackBox)) {
        damage *= kGuardScale;
    }
    target->modifyHP(-damage);
    if (wasLoose) target->isRigidBody = false;
    // Comes after the restore above, so a failed roll makes even a loose target rigid. A value of
    // 0 means no roll.
    if (attacker->randHitNoRighdBody != 0 && !Util::randomProbability(toInt(attacker->randHitNoRighdBody))) {
        target->isRigidBody = true;
    }
}

}  // namespace quorin
