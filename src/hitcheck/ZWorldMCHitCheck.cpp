/*
 * Decides whether an attack strikes one area of the scene, and plays out the result. `check` first
 * asks the records whether this attacker, area and box must still wait, then tests the geometry,
 * notes the hit and lets `showHit` run the effect, the event, the script and the attacker's
 * reaction. A miss leaves no new record, so the waiting time runs from the last real hit.
 */
#include "hitcheck/ZWorldMCHitCheck.h"

#include "game/actor/ZGameSprite.h"
#include "game/combat/HitEffectLogic.h"
#include "game/world/ZWorld.h"
#include "hitcheck/ZHitCheck.h"
#include "movie/script/ExecZScript.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// Hits on the scene's own objects. Times here are wall-clock ms.

namespace quorin {
namespace {

using C = ZWorldMCHitCheck;

constexpr double kDefaultIntervalMs = 500;
/// A record of another attacker is forgotten after this long.
constexpr double kForgetMs = 20000;
constexpr int kDefaultShakeSteps = 4;
constexpr double kShakeStep = 20;

const auto kMembers =
    defineClass<C>("hitcheck.ZWorldMCHitCheck").method("check", &C::check).field("world", &C::world);

}  // namespace

void ZWorldMCHitCheck::construct(const Ref<ZWorld>& owner) {
    world = owner;
}

void ZWorldMCHitCheck::dispose() {
    world = nullptr;
    records_.clear();
    Object::dispose();
}

void ZWorldMCHitCheck::check(double x, double y, double x2, double y2, const Value& box,
                             const Ref<ZGameSprite>& attacker, const Value& area, double hi) {
    if (!attacker || box.isAbsent() || area.isAbsent() || box["nhc"].truthy()) return;
    const double interval = hi != 0 && !isNaN(hi) ? hi : kDefaultIntervalMs;
    // Zero sets no limit on the number of hits.
    const int mostHits = box.opt("onHit").opt("mhn").toInt();
    const double now = Clock::now();

    bool isHeldOff = false;
    // Asked before the geometry, so stale records are pruned even by an attack that then misses.
    SceneHit* record = findRecord(attacker, area, box, interval, mostHits, now, isHeldOff);
    if (isHeldOff) return;

    const bool isPoint = x2 == 0 && y2 == 0;
    const double ax = area["x"].toNumber();
    const double ay = area["y"].toNumber();
    Point at{x, y};
    if (isPoint) {
        // A point is tested against the area's `w` and `h`, a rectangle against its `x2` and `y2`,
        // so an area record needs both forms.
        if (!ZHitCheck::checkHitPoint(ax, ay, area["w"].toNumber(), area["h"].toNumber(), at)) return;
    } else {
        const double ax2 = area["x2"].toNumber();
        const double ay2 = area["y2"].toNumber();
        if (!ZHitCheck::checkIsHit(x, y, x2, y2, ax, ay, ax2, ay2)) return;
        at = ZHitCheck::crossPoint(x, y, x2, y2, ax, ay, ax2, ay2);
    }

    // The pointer is still good here, because nothing has been added to `records_` since the
    // search. The hit is noted before `showHit`, so a handler that checks the same box again finds
    // it counted.
    if (record) {
        record->h_o = box;
        record->hitTime = now;
        ++record->hitNum;
    } else {
        records_.push_back({attacker, area, box, now, 1});
    }
    // An area without `zm` has its hits counted but shows nothing and runs no script.
    if (area["zm"].isPresent()) showHit(attacker, box, area, at);
}

ZWorldMCHitCheck::SceneHit* ZWorldMCHitCheck::findRecord(const Ref<ZGameSprite>& attacker, const Value& area,
                                                         const Value& box, double hi, int mostHits,
                                                         double now, bool& isHeldOff) {
    // Pruning first, from the end, so that the pointer handed back stays good.
    std::erase_if(records_, [&](const SceneHit& record) {
        const auto gs = record.gs.lock();
        const bool isMine = gs == attacker && record.ao.same(area) && record.h_o.same(box);
        // The record being asked about is kept however old it is, since its `hitNum` still counts
        // towards `mostHits`.
        if (isMine) return false;
        // The attacker is tested for null before it is used, as the record holds it only weakly.
        return now - record.hitTime > kForgetMs || !gs || gs->isDispose() || !gs->stage();
    });
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->gs.lock() != attacker || !it->ao.same(area) || !it->h_o.same(box)) continue;
        // With `hi` 500 and a hit at 1000, a check at 1400 is held off and one at 1500 is let
        // through. With `mostHits` 3 the fourth hit is held off whatever the time.
        isHeldOff = hi > now - it->hitTime || (mostHits != 0 && it->hitNum >= mostHits);
        return &*it;
    }
    return nullptr;
}

// Effect, event and script have a guard each, as separate steps, and the attacker's own reaction
// comes last.
void ZWorldMCHitCheck::showHit(const Ref<ZGameSprite>& attacker, const Value& box, const Value& area,
                               Point at) const {
    const Value onHit = box["onHit"];
    const int shakeSteps = onHit.opt("hsn").intOr(kDefaultShakeSteps);
    const std::string_view sparkName = ZGameSprite::checkOI("冲撞", box) ? "打击效果" : "刀打击效果";

    guard("ZWorldMCHitCheck.hitEffect:", [&] {
        const auto struck = area["zm"].as<ZClip>();
        const auto spark = make<HitEffectLogic>()->start(attacker, box, struck, area, {}, {}, shakeSteps, 0,
                                                         sparkName, 0, kShakeStep, at);
        // The effect becomes a sibling of the attacker, so `at` is read in the space of the
        // attacker's parent.
        if (spark && attacker->parent()) {
            spark->setPosition(at);
            attacker->parent()->addChild(spark);
        }
    });
    guard("EVENT_ATTACK_WORLD:", [&] {
        attacker->dispatchEventWith(ZGameSprite::EVENT_ATTACK_WORLD, false,
                                    Value::record({{"ho", box}, {"uo", area}}));
    });
    guard("ZWorldMCHitCheck.onHit:", [&] {
        // The script belongs to the clip of the area's `o`, not to the struck clip in the area's
        // own `zm`.
        const auto owner = area.opt("o").opt("zm").as<ZClip>();
        const auto host = owner ? owner->ecz : nullptr;
        if (host && host->getCurrZScript()) host->onHit(box, area, attacker);
    });

    // The steps above may have disposed of the attacker, so this is asked only now. Without
    // `onHit` the box does not turn the attacker either.
    if (onHit.isAbsent() || attacker->isDispose()) return;
    // A label that is already playing is not started again, so repeated hits do not set the clip
    // back to its beginning.
    if (const std::string label = onHit["gotoLabel"].str();
        !label.empty() && label != attacker->currPlayLabel()) {
        attacker->isHoleMovie = false;
        attacker->gotoPlayLabel(label);
    }
    if (box["hitTurnDirect"].truthy()) attacker->turnDirection();
}

}  // namespace quorin
