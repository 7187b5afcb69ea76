/*
 * Polls the world for one fighter and fires or queues rows by what it finds. The ally, enemy and
 * speed checks share a shape: a time gate, a walk over groups and rows, then a search for a
 * fighter that meets the row's condition; the first row fired ends the check with true.
 * checkFarLogic fires nothing itself and fills execSkillArr and execSkillArr2. The escort check
 * steers towards rzg and jumps past enemies in the way, while lane jumps and back jumps run on
 * cooldowns drawn anew at each use.
 */
#include <algorithm>
#include <cmath>

#include "ai/ModelAI.h"
#include "game/ai/SideKeys.h"
#include "game/ai/SmallSort.h"
#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"

// The checks that the tick makes rather than events: allies and enemies in reach, an enemy's speed, the
// skill queues, staying near an ally, and the gates of lane jumps and back jumps.

namespace quorin {
namespace {

constexpr double kDistanceCheckMs = 500;
// A tenth of the distance period: a burst of speed shorter than 500 ms could fall between two
// checks made at that rate.
constexpr double kSpeedCheckMs = 50;
constexpr double kEscortCheckMs = 500;
constexpr double kJumpLineStartGuardMs = 1000;
constexpr double kJumpLineBaseMs = 2000;
constexpr double kJumpLineSpreadMs = 3000;
constexpr double kJumpBackLeastMs = 5000;
constexpr double kJumpBackMostMs = 15000;

// A NaN time means that the check has not run yet, so it is let through. With last 1000 and period
// 500, 1499 is within and 1500 is not.
bool isWithin(double last, double now, double period) {
    return !isNaN(last) && now - last < period;
}

void faceAtOnce(BasicPerson& bp, const ZGameSprite& other) {
    if (other.x() > bp.x()) {
        bp.turnRight(true);
    } else {
        bp.turnLeft(true);
    }
}

bool isQueued(const std::vector<ai::RowPtr>& queue, const ai::RowPtr& row) {
    return std::find(queue.begin(), queue.end(), row) != queue.end();
}

}  // namespace

// Looks for an ally in a row's band, ranks those found by sortOnHP and fires the row on the last
// of them.
bool ModelAI::checkMeFarLogic() {
    if (checkMeFarArr.empty()) return false;
    const double now = ZSetTimeout::getNow();
    if (isWithin(parentCheckMETime, now, kDistanceCheckMs)) return false;
    // Stamped before the search, so a fruitless check uses up the period too. sameTarget is
    // cleared with it, so an ally from an earlier check does not linger.
    parentCheckMETime = now;
    ai->sameTarget = nullptr;
    const auto world = bp->placedWorld();
    if (!world) return false;

    for (size_t g = checkMeFarArr.size(); g-- > 0;) {
        // The size is read again at each step, so a list shortened by a call in the body is not
        // read past its end. The loops below do the same.
        if (g >= checkMeFarArr.size()) continue;
        const ai::RowGroup& group = checkMeFarArr[g];
        for (size_t r = group.arr.size(); r-- > 0;) {
            if (r >= group.arr.size()) continue;
            const ai::RowPtr row = group.arr[r];
            if (!(checkIsEnable(*row) && checkCDFin(*row) && checkNum(*row))) continue;
            candidates_.clear();
            const bool noSelf = row->cobj && row->cobj->noSelf;
            // Dead and inactive allies count too: the tables filter them by their row condition.
            for (size_t i = world->persons.size(); i-- > 0;) {
                if (i >= world->persons.size()) continue;
                BasicPerson* p = world->persons[i].get();
                if (!p || p == bp.get() || p->group() != bp->group()) continue;
                // Strict and unscaled: an ally at exactly group.num is out. The enemy check
                // divides by jScale and includes the edge.
                if (getJuli(*bp, *p) < group.num) candidates_.emplace_back(p);
            }
            // The fighter counts as its own ally at distance 0, which needs a band above 0, unless
            // the row says noSelf.
            if (!noSelf && 0 < group.num) candidates_.emplace_back(bp.get());
            if (candidates_.empty()) continue;
            ai::smallSort(candidates_, [](const Ref<ZGameSprite>& a, const Ref<ZGameSprite>& b) {
                return sortOnHP(*a, *b) < 0;
            });
            // Only this one ally is tried. If it fails the row's condition, the search moves to
            // the next row, not to the next ally.
            const Ref<ZGameSprite> ally = candidates_.back();
            // The buffer is a member reused from row to row. Clearing it drops its references,
            // while ally keeps its own.
            candidates_.clear();
            if (!checkChildCon(*row, ally)) continue;
            // Set before the row fires, so that it is in place while the row runs.
            ai->sameTarget = ally;
            execEo(true, row, ally);
            return true;
        }
    }
    return false;
}

bool ModelAI::checkFoeFarLogic() {
    if (checkFoeFarArr.empty()) return false;
    const double now = ZSetTimeout::getNow();
    if (isWithin(parentCheckFoeTime, now, kDistanceCheckMs)) return false;
    parentCheckFoeTime = now;
    const auto world = bp->placedWorld();
    if (!world) return false;

    for (size_t g = checkFoeFarArr.size(); g-- > 0;) {
        if (g >= checkFoeFarArr.size()) continue;
        ai::RowGroup& group = checkFoeFarArr[g];
        // The shuffle varies which row of a group comes first. The groups themselves still go from
        // last to first.
        Random::shuffle(group.arr);
        for (size_t r = group.arr.size(); r-- > 0;) {
            if (r >= group.arr.size()) continue;
            const ai::RowPtr row = group.arr[r];
            if (!(checkIsEnable(*row) && checkCDFin(*row) && checkNum(*row))) continue;
            Ref<ZGameSprite> nearest;
            double best = kNaN;
            for (size_t i = world->persons.size(); i-- > 0;) {
                if (i >= world->persons.size()) continue;
                BasicPerson* p = world->persons[i].get();
                if (!p || p->group() == bp->group() || p->parent() != bp->parent() || p->isDie ||
                    !p->fightData().isPresent())
                    continue;
                // Brings the distance to the unscaled measure of group.num: 300 at a jScale of 1.5
                // counts as 200.
                const double d = getJuli(*bp, *p) / bp->jScale();
                if (!nearest || d < best) {
                    nearest = Ref<ZGameSprite>(p);
                    best = d;
                }
            }
            // Only the nearest living enemy under the same parent is tried, so a farther one that
            // would meet the condition does not fire the row.
            if (!nearest || !(best <= group.num) || !checkChildCon(*row, nearest)) continue;
            // The turn comes before the row fires, so its action starts out facing the enemy.
            faceAtOnce(*bp, *nearest);
            execEo(true, row, nearest);
            return true;
        }
    }
    return false;
}

// Tries each living enemy in turn, at any distance and under any parent, until one has a speed
// that passes and meets the row's condition.
bool ModelAI::checkFoeSpeedLogic() {
    if (checkFoeSpeedArr.empty()) return false;
    const double now = ZSetTimeout::getNow();
    if (isWithin(parentCheckFoeSpeedTime, now, kSpeedCheckMs)) return false;
    parentCheckFoeSpeedTime = now;
    const auto world = bp->placedWorld();
    if (!world) return false;

    for (size_t g = checkFoeSpeedArr.size(); g-- > 0;) {
        if (g >= checkFoeSpeedArr.size()) continue;
        ai::RowGroup& group = checkFoeSpeedArr[g];
        Random::shuffle(group.arr);
        for (size_t r = group.arr.size(); r-- > 0;) {
            if (r >= group.arr.size()) continue;
            const ai::RowPtr row = group.arr[r];
            if (!(checkIsEnable(*row) && checkCDFin(*row) && checkNum(*row))) continue;
            for (size_t i = world->persons.size(); i-- > 0;) {
                if (i >= world->persons.size()) continue;
                BasicPerson* p = world->persons[i].get();
                if (!p || p->group() == bp->group() || p->isDie || !p->fightData().isPresent() || !p->zml)
                    continue;
                // Signed: the tables rely on "<" catching every enemy that moves left.
                const double xp = p->zml->xp;
                // Without this skip, a "<" row with a positive number would fire on enemies
                // standing still.
                if (xp == 0) continue;
                // Any symbol other than ">" reads as less than: for "<" and -5, a speed of -8
                // passes and -3 does not.
                const bool passes = group.symbol == '>' ? xp > group.num : xp < group.num;
                const Ref<ZGameSprite> enemy(p);
                if (!passes || !checkChildCon(*row, enemy)) continue;
                faceAtOnce(*bp, *enemy);
                execEo(true, row, enemy);
                return true;
            }
        }
    }
    return false;
}

// Keeps the fighter near rzg and returns true while it is running there. Distance is measured
// along x alone.
bool ModelAI::checkRzgFarLogic() {
    if (!rzg) return false;
    const double now = ZSetTimeout::getNow();
    // Between two measurements the last outcome stands: a running fighter goes on running, and
    // enemies in its way are still looked for on each call.
    if (isWithin(pCheckRZGTime, now, kEscortCheckMs)) {
        if (!isRunningToRZG) return false;
        checkBlockJumpLine();
        return true;
    }
    pCheckRZGTime = now;
    const double distance = std::abs(rzg->x() - bp->x());
    if (distance > DEFAULT_RUN_JL) {
        ai::pressSide(*bp, rzg->x() > bp->x());
        run();
        checkBlockJumpLine();
        isRunningToRZG = true;
        return true;
    }
    // Running starts beyond DEFAULT_RUN_JL, but the keys are let go only within defRunStopJL, or
    // at once if that is NaN. In the gap between the two the keys stay as they are.
    if (isNaN(defRunStopJL) || !(defRunStopJL < distance)) {
        noRun();
        bp->key_left(false);
        bp->key_right(false);
    }
    isRunningToRZG = false;
    return false;
}

void ModelAI::checkFarLogic() {
    for (size_t g = checkFarArr.size(); g-- > 0;) {
        if (g >= checkFarArr.size()) continue;
        const ai::RowGroup& group = checkFarArr[g];
        for (size_t r = group.arr.size(); r-- > 0;) {
            if (r >= group.arr.size()) continue;
            const ai::RowPtr row = group.arr[r];
            // A row waits in one queue at a time, so repeated ticks do not pile it up.
            if (isQueued(execSkillArr, row) || isQueued(execSkillArr2, row)) continue;
            if (!(checkIsEnable(*row) && checkCDFin(*row) && checkNum(*row))) continue;
            auto& queue = row->cobj && row->cobj->isActive ? execSkillArr : execSkillArr2;
            // Walking backwards and inserting at the front keeps table order: of rows A and B, B
            // goes in first and A lands before it.
            queue.insert(queue.begin(), row);
        }
    }
}

// Jumps for the first enemy found ahead within defaultMinFar. It calls the fighter directly, so
// stopJumpLine and the cooldown of ModelAI::jumpLine do not apply here.
void ModelAI::checkBlockJumpLine() {
    const auto world = bp->placedWorld();
    if (!world) return;
    for (size_t i = world->persons.size(); i-- > 0;) {
        if (i >= world->persons.size()) continue;
        BasicPerson* p = world->persons[i].get();
        if (!p || p->group() == bp->group() || p->parent() != bp->parent()) continue;
        // Ahead depends on the facing: a larger x when the direction is positive, a smaller one
        // otherwise.
        const bool isAhead = bp->gameDirection() > 0 ? p->x() > bp->x() : p->x() < bp->x();
        if (isAhead && getJuli(*bp, *p) <= defaultMinFar) {
            bp->jumpLine(true);
            return;
        }
    }
}

// A fighter without the label 跑停 does not count as running, so checkJumpLine does not hold its
// jump back.
bool ModelAI::checkIsRunning() const {
    return bp->currPlayLabel() == "跑" && bp->getIsExistLabel("跑停");
}

bool ModelAI::checkJumpLine() {
    if (stopJumpLine || checkIsRunning() || !bp->stage() || bp->isDie) return false;
    const auto world = bp->placedWorld();
    if (!world || !world->isJumpLine) return false;
    return !isWithin(parentJumpLineTime, ZSetTimeout::getNow(), jumpLineCD());
}

// Jumps if the target is not in a jump itself, checkJumpLine agrees and at least 1000 ms have
// passed since aiStartTime. A refusal leaves the time of the last jump as it was.
bool ModelAI::jumpLine() {
    if (stopJumpLine || (ai->target && ai->target->isJumpLineing) || !checkJumpLine()) return false;
    const double now = ZSetTimeout::getNow();
    if (now - aiStartTime < kJumpLineStartGuardMs) return false;
    // Drawn anew for the next jump: a random 0.5 gives 3500 ms.
    JUMP_LINE_CD = kJumpLineBaseMs + kJumpLineSpreadMs * Random::next();
    parentJumpLineTime = now;
    bp->jumpLine();
    return true;
}

bool ModelAI::jumpBackEnable() {
    if (!bp->getIsExistLabel("后跳")) return false;
    if (ai->target && ai->target->isXuanyuning) return false;
    // NaN means that no cooldown has been drawn yet. Once drawn it is kept, so asking repeatedly
    // does not change the wait.
    if (isNaN(jumpBackCD)) jumpBackCD = getRandCD(kJumpBackLeastMs, kJumpBackMostMs);
    return ZSetTimeout::getNow() - parentJumpBackTime >= jumpBackCD;
}

// Tests nothing itself, neither label nor cooldown; jumpBackEnable answers for both and has to be
// asked first.
void ModelAI::jumpBack() {
    parentJumpBackTime = ZSetTimeout::getNow();
    bp->isHoleMovie = false;
    jumpBackCD = getRandCD(kJumpBackLeastMs, kJumpBackMostMs);
    bp->gotoPlayLabel("后跳");
}

double ModelAI::jumpLineCD() {
    if (isNaN(JUMP_LINE_CD)) JUMP_LINE_CD = kJumpLineBaseMs + kJumpLineSpreadMs * Random::next();
    return JUMP_LINE_CD;
}

// Linear between the bounds: from 5000 to 15000, a random 0.25 gives 7500.
double ModelAI::getRandCD(double from, double to) {
    return from + (to - from) * Random::next();
}

}  // namespace quorin
