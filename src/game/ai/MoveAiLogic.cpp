/*
 * Presses the fighter's side keys so that it stands in the range of an attack saved by HitAiLogic.
 * advanceTime measures the distance and hands over to farPosition or nearPosition, which hold,
 * taunt, approach or back off and then may change lanes through laneCheck. The host runs it after
 * HitAiLogic, whose ao and fao it reads, and farMoveNum keeps a chosen walk going over several
 * ticks.
 */
#include "game/ai/MoveAiLogic.h"

#include <cmath>

#include "game/ai/HitAiLogic.h"
#include "game/ai/SideKeys.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

constexpr double kTauntGapMs = 3000;
constexpr double kTauntChance = 0.6;
constexpr double kCloseHalfWidths = 4;
constexpr double kFarBandShare = 0.8;
constexpr double kLaneCheckBaseMs = 500;
constexpr double kLaneCheckSpreadMs = 2000;
constexpr double kEscapeChance = 0.6;

}  // namespace

void MoveAiLogic::construct(const Ref<ZAI>& host) {
    ai = host;
    bp = host->bp;
    checkJumpLineTime = kLaneCheckBaseMs + kLaneCheckSpreadMs * Random::next();
}

void MoveAiLogic::faceAndHold() {
    bp->key_right(false);
    bp->key_left(false);
    if (ai->target->x() > bp->x()) {
        bp->turnRight();
    } else {
        bp->turnLeft();
    }
}

void MoveAiLogic::taunt(double now) {
    // Noted whether or not a taunt follows, which spaces out the attempts. Taunts come on draws
    // above the constant, so raising it makes them rarer.
    pTiaoxinTime = now;
    if (Random::next() > kTauntChance && bp->getIsExistLabel("挑衅")) {
        bp->gotoPlayLabel("挑衅");
    } else {
        faceAndHold();
    }
}

bool MoveAiLogic::laneCheck(bool follow, double now) {
    // A target on its way between lanes still counts as standing on the lane it leaves: setting off then
    // would only pass it in the middle, over and over as it comes back. The look waits until it has landed.
    if (ai->target->isJumpLineing) return false;
    if (pCheckJumpLine != 0 && now - pCheckJumpLine < checkJumpLineTime) return false;
    // Noted before the lanes are compared, so a look that changes nothing also starts a new wait.
    pCheckJumpLine = now;
    const bool otherLane = ai->target->parent() != bp->parent();
    if (follow != otherLane) return false;
    bp->jumpLine();
    return true;
}

void MoveAiLogic::advanceTime(double) {
    if (bp->isHoleMovie || ai->aiType != 1 || !ai->target || !ai->ha) return;
    const int ao = ai->ha->ao;
    const int fao = ai->ha->fao;
    // Without a saved attack there is no range to walk into.
    if (ao < 0 && fao < 0) return;

    const auto& target = ai->target;
    const double now = ZSetTimeout::getNow();
    const double s = std::abs(bp->scaleX());
    const double dx = std::abs(target->x() - bp->x());
    const double d = std::hypot(target->x() - bp->x(), target->y() - bp->y());
    if (d > kCloseHalfWidths * bp->halfX) {
        isClose = false;
        if (fao >= 0) {
            farPosition(fao, dx, s, now);
        } else {
            ai::pressSide(*bp, target->x() > bp->x());
        }
        return;
    }
    isClose = true;
    if (ao >= 0) {
        nearPosition(ao, dx, s, now);
        return;
    }
    farPosition(fao, dx, s, now);
    // Drawn once and kept, so the same fighter either may or may not escape here, and isJump
    // limits this branch to one escape.
    if (isNaN(isJumpRun)) isJumpRun = Random::next();
    if (isJumpRun < kEscapeChance && !isJump && laneCheck(false, now)) isJump = true;
}

void MoveAiLogic::nearPosition(int index, double dx, double s, double now) {
    const auto& entry = ai->actionArr[index];
    const bool toRight = ai->target->x() > bp->x();
    // The range grows with the fighter: minX 20 and maxX 80 at scale 1.5 make it hold between 30
    // and 120, back off below and approach above.
    if (entry.minX * s < dx && dx < entry.maxX * s) {
        if (now - pTiaoxinTime > kTauntGapMs) {
            taunt(now);
        } else {
            faceAndHold();
        }
    } else if (dx < entry.minX * s) {
        ai::pressSide(*bp, !toRight);
    } else {
        ai::pressSide(*bp, toRight);
    }
    laneCheck(true, now);
}

void MoveAiLogic::farPosition(int index, double dx, double s, double now) {
    const auto& entry = ai->actionArr[index];
    const auto& target = ai->target;
    if (isNaN(farMoveNum)) {
        if (entry.minX * s < dx && dx < entry.maxX * s) {
            if (now - pTiaoxinTime > kTauntGapMs) {
                taunt(now);
            } else {
                faceAndHold();
                laneCheck(true, now);
            }
            return;
        }
        // Aims into the nearer 80 percent of the band. With minX 100, moveW 200, scale 1 and a
        // draw of 0.5 the offset is 180, so a target at 600 to the right gives the point 420.
        const double offset = entry.minX * s + entry.moveW * kFarBandShare * s * Random::next();
        const bool targetRight = target->x() > bp->x();
        double point = targetRight ? target->x() - offset : target->x() + offset;
        // A point within half a body of a world border, or past it, flips to the target's other
        // side.
        if (const auto world = bp->placedWorld()) {
            if (point < world->leftBorder + bp->halfX) {
                point = target->x() + offset;
            } else if (point > world->rightBorder - bp->halfX) {
                point = target->x() - offset;
            }
        }
        farMoveNum = point;
        moveDir = point > bp->x() ? 1 : -1;
    }

    ai::pressSide(*bp, moveDir > 0);
    // The point stays fixed while the target moves. Reaching it sets NaN, and the next call
    // measures the range anew.
    if ((moveDir > 0 && bp->x() >= farMoveNum) || (moveDir < 0 && bp->x() <= farMoveNum)) farMoveNum = kNaN;
    if (isClose) laneCheck(false, now);
}

}  // namespace quorin
