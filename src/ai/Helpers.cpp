/*
 * Steers a fighter from the table AI's tick in three special situations: walking to an ally,
 * leaving the stage, and closing in on a target before surfacing. Each helper holds the table AI
 * and the fighter, reads distances or the target through the first and acts by pressing sides,
 * turning, changing lanes or playing labels on the second. Only following needs a preparing call,
 * setFollow, and it ends by itself on arrival. Fleeing ends by disposing of the fighter, burrowing
 * by playing his exit label.
 */
#include <algorithm>
#include <cmath>

#include "ai/FollowAI.h"
#include "ai/ModelAI.h"
#include "ai/RunAwayAI.h"
#include "ai/ZuandiAI.h"
#include "game/ai/SideKeys.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/CheckFloorY.h"
#include "game/world/WinkMoveLogic.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/Event.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

// The three small steering AIs that the table AI runs from its tick: following an ally, fleeing the stage
// and burrowing under a target.

namespace quorin {
namespace {

// These three distances are multiplied by Util::powerScale in the construct methods; the times
// below are plain milliseconds.
constexpr double kArrival = 100;
constexpr double kBlocking = 300;
constexpr double kSurfacing = 300;
constexpr double kAreaHitMs = 2000;
constexpr double kClimbLeastMs = 1000;
constexpr double kClimbSpreadMs = 3000;

std::string attackLabelOf(const BasicPerson& bp) {
    return bp.firstActLabel.empty() ? std::string("攻击") : bp.firstActLabel;
}

}  // namespace

// ---- Following ----

void FollowAI::construct(const Ref<ModelAI>& owner, const Ref<BasicPerson>& fighter) {
    mai = owner;
    bp = fighter;
    minFar = kArrival * Util::powerScale;
}

void FollowAI::setFollow(const ai::RowPtr& row, const Ref<BasicPerson>& ally) {
    // A row that another replaces is no longer being carried out: the idle rows would skip it for good.
    if (eo && eo != row) eo->startTime = kNaN;
    eo = row;
    // For the same ally the listener is already in place, and the movie is not stopped again.
    if (ally == follow) return;
    if (follow)
        follow->removeEventListener(ZGameSprite::EVENT_ATTACK_WORLD, bind(&FollowAI::attackWorldHandle));
    follow = ally;
    if (follow) follow->addEventListener(ZGameSprite::EVENT_ATTACK_WORLD, bind(&FollowAI::attackWorldHandle));
    if (eo) eo->startTime = ZSetTimeout::getNow();
    mai->ai->stopMovie();
}

// Remembers the area from the ally's blow for areaStep. A blow without an area, or on a disabled
// one, clears the earlier area. Fighters without the attack label ignore such blows, since they
// could not join in.
void FollowAI::attackWorldHandle(const Event& event) {
    const auto& host = mai->ai;
    if (!host->isStart || (Util::checkIsHold() && host->isStoryStop) || host->type == "逃跑") return;
    if (!bp->getIsExistLabel(Key(attackLabelOf(*bp)))) return;
    const Value area = event.data.opt("uo");
    awo = area.isRecord() && !area.opt("disable").truthy() ? area : Value();
    awt = ZSetTimeout::getNow();
}

// Leaves eo in place, because check still has to settle that row after the ally is dropped.
void FollowAI::stopFollowing() {
    if (follow)
        follow->removeEventListener(ZGameSprite::EVENT_ATTACK_WORLD, bind(&FollowAI::attackWorldHandle));
    follow = nullptr;
}

// The order matters: a freshly hit area comes before the ally, arrival before the pit test, and
// the pit test before any walking. False comes back only when there is no ally.
bool FollowAI::check() {
    // The disable flag is read again on every tick, as the area may have been disabled since the
    // blow.
    if (follow && awo.isRecord() && !awo.opt("disable").truthy() && areaStep()) return true;
    if (!follow) return false;
    const double d = ModelAI::getJuli(*bp, *follow);
    if (d < minFar) {
        ai::releaseSides(*bp);
        mai->noRun(0);
        if (bp->x() > follow->x()) {
            bp->turnLeft();
        } else {
            bp->turnRight();
        }
        if (follow->parent() != bp->parent() && !follow->isJumpLineing) bp->jumpLine();
        stopFollowing();
        if (const ai::RowPtr row = eo) {
            // NaN marks the follow as over, so the idle rows can take this row again. Its next
            // wait is drawn here as well: 2000 to 5000 with a draw of 0.5 and a cdScale of 1 gives
            // 3500.
            row->startTime = kNaN;
            if (!isNaN(row->minCD) && !isNaN(row->maxCD))
                row->cdNum =
                    (row->minCD + std::floor((row->maxCD - row->minCD) * Random::next())) * bp->cdScale;
        }
        return true;
    }
    if (pitStep()) return true;
    if (d > ModelAI::DEFAULT_RUN_JL) mai->run();
    const auto lr = mai->checkMinFar(true);
    // Blocked on both sides of his lane, he changes lanes only if the other one has room on at
    // least one side; otherwise he stays put.
    if (lr.lmin < minFar && lr.rmin < minFar) {
        const auto other = mai->checkMinFar(false);
        if (!(other.lmin < minFar && other.rmin < minFar)) bp->jumpLine();
    } else if (follow->x() > bp->x()) {
        if (lr.rmin <= minFar) {
            bp->jumpLine();
        } else {
            ai::pressSide(*bp, true);
        }
    } else if (lr.lmin <= minFar) {
        bp->jumpLine();
    } else {
        ai::pressSide(*bp, false);
    }
    return true;
}

// A pit lies between the fighter and the ally: walking on would drop him into it, and the ally would go on
// without him. He crosses it as a teleport does, to the ally's near side beyond it, or waits on its rim
// while the ally is over it himself.
bool FollowAI::pitStep() {
    const auto scene = bp->world();
    if (!scene) return false;
    const Value pit = CheckFloorY::pitBetween(*scene, bp->line(), bp->x(), follow->x());
    if (!pit.isRecord()) return false;
    const double left = pit["x"].toNumber();
    const double right = pit["x2"].toNumber();
    // One already over it falls as anyone does.
    if (bp->x() > left && bp->x() < right) return false;

    ai::releaseSides(*bp);
    mai->noRun(0);
    const bool isAllyOver = follow->x() > left && follow->x() < right;
    // True without moving: it keeps check from going on to the walking code, which would press him
    // towards the pit.
    if (isAllyOver || (bp->wm && bp->wm->isStarting)) return true;
    const bool isRight = follow->x() > bp->x();
    const double half = isNaN(bp->halfX) ? 0 : bp->halfX;
    // Going right over a pit from 400 to 600, with minFar 100 and half 30, the landing spot is at
    // least 730. An ally at 900 gives 800, short of him; one at 650 gives 730, since 550 would lie
    // over the pit.
    const double spot = isRight ? std::max(follow->x() - minFar, right + half + minFar)
                                : std::min(follow->x() + minFar, left - half - minFar);
    bp->magicMove(spot, bp->line());
    return true;
}

// Leads the fighter beside the area and strikes from there. Once the blow is older than kAreaHitMs
// it gives false, and check returns to plain following.
bool FollowAI::areaStep() {
    if (ZSetTimeout::getNow() - awt > kAreaHitMs) return false;
    if (follow->parent() != bp->parent()) {
        bp->jumpLine();
        return true;
    }
    const double x = awo["x"].toNumber();
    const double x2 = awo["x2"].toNumber();
    bool isLeft;
    if (bp->x() > x2) {
        isLeft = false;
    } else if (bp->x() < x) {
        isLeft = true;
    } else {
        // Inside the area he takes the nearer edge, the left one on a tie: at 150 between 100 and
        // 300 it is 50 against 150, so left.
        isLeft = bp->x() - x <= x2 - bp->x();
    }
    const double half = isNaN(bp->halfX) ? 0 : bp->halfX;
    // For an area from 500 to 700, a srcMinFar of 80 and a half of 30, the spots are 390 and 810.
    const double spot = isLeft ? x - mai->srcMinFar - half : x2 + mai->srcMinFar + half;
    const double dist = std::abs(bp->x() - spot);
    if (dist < ModelAI::ljNum) {
        ai::releaseSides(*bp);
        mai->noRun(0);
        if (isLeft) {
            bp->turnRight();
        } else {
            bp->turnLeft();
        }
        if (!bp->isHoleMovie) bp->gotoPlayLabel(attackLabelOf(*bp));
    } else {
        if (dist > ModelAI::DEFAULT_RUN_JL) mai->run();
        ai::pressSide(*bp, spot > bp->x());
    }
    return true;
}

// The listener has to leave the ally here, since he may outlive this helper.
void FollowAI::dispose() {
    stopFollowing();
    eo = nullptr;
    Object::dispose();
}

// ---- Fleeing ----

void RunAwayAI::construct(const Ref<ModelAI>& owner, const Ref<BasicPerson>& fighter) {
    mai = owner;
    bp = fighter;
    minFar = kBlocking * Util::powerScale;
}

// Presses towards runAwayPosition and changes lanes when a foe stands closer than minFar on that
// side, unless lane jumps are forbidden. With any other position he does not walk, and only the
// climb below can get him out.
void RunAwayAI::check() {
    if (isDone_ || !bp->visible()) return;
    const auto world = bp->placedWorld();
    if (!world) return;
    const auto lr = mai->checkMinFar(true);
    const auto& side = mai->ai->runAwayPosition;
    if (side == "右") {
        ai::pressSide(*bp, true);
        if (lr.rm && lr.rmin < minFar && !mai->stopJumpLine) bp->jumpLine();
        // He must be past the border by his own width: with a border at 2000 and a width of 80,
        // beyond 2080.
        if (bp->x() > world->rightBorder + bp->width()) return succeed();
    } else if (side == "左") {
        ai::pressSide(*bp, false);
        if (lr.lm && lr.lmin < minFar && !mai->stopJumpLine) bp->jumpLine();
        if (bp->x() < world->leftBorder - bp->width()) return succeed();
    }
    if (bp->getIsExistLabel("飞待机")) {
        const double now = Clock::now();
        // The moment to start climbing is drawn once and kept: a draw of 0.5 puts it 1000 + 1500 =
        // 2500 ms after the first check.
        if (isNaN(randUpTime)) randUpTime = now + kClimbLeastMs + kClimbSpreadMs * Random::next();
        if (now > randUpTime) {
            bp->key_up(true);
            // jumpY is negative above the ground, hence the sign. The larger of both heights
            // counts, so he has left the content as well as the camera's view.
            if (-bp->jumpY() > std::max(world->contentHeight(), world->getCameraHeight())) succeed();
        }
    }
}

// The flag is set first so that check does nothing more. runAwaySuccess comes before the disposal
// because the table AI listens for the fighter's dispose event and shuts itself down on it.
void RunAwayAI::succeed() {
    isDone_ = true;
    Log::debug("逃跑成功");
    mai->runAwaySuccess();
    bp->dispose();
}

// ---- Burrowing ----

void ZuandiAI::construct(const Ref<ModelAI>& owner, const Ref<BasicPerson>& fighter) {
    mai = owner;
    bp = fighter;
    minFar = kSurfacing * Util::powerScale;
}

// Closes the horizontal distance first, then changes to the target's lane, and surfaces only when
// both match. If even a forced search finds no target, he surfaces where he is.
void ZuandiAI::check() {
    if (!bp->visible() || bp->isJumpLineing) return;
    if (!mai->ai->target) mai->findTarget(true);
    const auto target = mai->ai->target;
    if (!target) return surface();
    const double dx = std::trunc(std::abs(target->x() - bp->x()));
    if (dx > minFar) {
        ai::pressSide(*bp, target->x() > bp->x());
    } else if (target->parent() != bp->parent()) {
        bp->jumpLine(true);
    } else {
        if (target->x() > bp->x()) {
            bp->turnRight();
        } else {
            bp->turnLeft();
        }
        surface();
    }
}

void ZuandiAI::surface() {
    // Without an exit label nothing happens, and isHoleMovie keeps its value.
    if (bp->jumpOutLabel.empty()) return;
    bp->isHoleMovie = false;
    bp->gotoPlayLabel(bp->jumpOutLabel);
}

}  // namespace quorin
