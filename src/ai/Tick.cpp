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
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

// The heartbeat of the table AI: the tick, the choice of target, the scans of the nearest foes and allies,
// turning and running, the movement that keeps the fighter in its distance band, and idling.

namespace quorin {
namespace {

constexpr double kTickMs = 50;
constexpr double kTeleportGapMs = 5000;
constexpr double kTeleportReach = 1.2;
constexpr double kNoRunMs = 1000;
constexpr double kIdleApproachMs = 3000;
/// How far ahead of a walking partner a pit's rim stops him, in design units.
constexpr double kRimLookahead = 60;

bool isCloseStyle(std::string_view style) {
    return style == "近" || style == "中";
}

/// The nearest person on each side of a fighter, by body gap, on its lane or on the other. A person counts as
/// right of the fighter when its x is greater, else as left; a strictly smaller gap wins.
template <class Admits>
void nearestOnEachSide(const BasicPerson& self, const ZWorld& world, bool sameLine, const Admits& admits,
                       Ref<ZGameSprite>& left, double& leftGap, Ref<ZGameSprite>& right, double& rightGap) {
    const auto& persons = world.persons;
    for (size_t i = persons.size(); i-- > 0;) {
        if (i >= persons.size()) continue;
        BasicPerson* p = persons[i].get();
        if (!p || (p->parent() == self.parent()) != sameLine || !admits(*p)) continue;
        const double gap = ModelAI::getJuli(self, *p);
        const bool isRight = p->x() > self.x();
        Ref<ZGameSprite>& nearest = isRight ? right : left;
        double& nearestGap = isRight ? rightGap : leftGap;
        if (!nearest || gap < nearestGap) {
            nearest = Ref<ZGameSprite>(p);
            nearestGap = gap;
        }
    }
}

/// The room of a fighter's side scan behind it, away from its target at `targetX`, cut short at the near rim
/// of a pit on its lane, as the world's border cuts it: backing away, it would step in by itself. Toward the
/// target the room stays open, to go for a target beyond the pit as before; over a pit already, it falls
/// whatever it does.
void boundByPits(const ZGameSprite& self, const ZWorld& world, double targetX, double& lmin, double& rmin) {
    const int lane = self.line();
    if (CheckFloorY::pitBetween(world, lane, self.x(), self.x()).isRecord()) return;
    // Each pass ends the room at a rim nearer than the last, so that of several pits the nearest holds.
    if (targetX > self.x()) {
        const double left = self.x() - self.leftWidth();
        for (Value pit; (pit = CheckFloorY::pitBetween(world, lane, left - lmin, left)).isRecord();) {
            const double room = std::max(0.0, left - pit["x2"].toNumber());
            if (!(room < lmin)) break;
            lmin = room;
        }
    } else {
        const double right = self.x() + self.rightWidth();
        for (Value pit; (pit = CheckFloorY::pitBetween(world, lane, right, right + rmin)).isRecord();) {
            const double room = std::max(0.0, pit["x"].toNumber() - right);
            if (!(room < rmin)) break;
            rmin = room;
        }
    }
}

/// The pit on the fighter's lane between it and its target, when neither stands over it; null otherwise.
Value pitBetweenThem(const ZGameSprite& self, const ZGameSprite& target) {
    const auto world = self.world();
    if (!world) return nullptr;
    const Value pit = CheckFloorY::pitBetween(*world, self.line(), self.x(), target.x());
    if (!pit.isRecord()) return nullptr;
    const double from = pit["x"].toNumber();
    const double to = pit["x2"].toNumber();
    const auto isOver = [&](const ZGameSprite& p) { return p.x() > from && p.x() < to; };
    return isOver(self) || isOver(target) ? Value() : pit;
}

}  // namespace

bool ModelAI::isPaused() const {
    return !ai->isStart || bp->isHoleMovie || bp->isDie || (Util::checkIsHold() && ai->isStoryStop) ||
           ai->moveObj.isRecord() || bp->isJumpLineing;
}

void ModelAI::advanceTime(double) {
    if (isDispose || !bp || bp->isDisposed()) return;
    if (!bp->visible() || bp->isStop || bp->pastNum() != 0 || bp->p_zgs()) return;
    // A teleport hides the fighter and keeps it out of reach until it lands: walking it meanwhile would
    // change its label under a paused clip and let blows reach it.
    if (bp->wm && bp->wm->isStarting) return;
    const double now = ZSetTimeout::getNow();
    if (!isNaN(parentadvTime) && now - parentadvTime < kTickMs) return;
    parentadvTime = now;

    if (ai->type == "逃跑" && !bp->crazy()) {
        stopJumpLine = false;
        ai->stopMovie();
        bp->setDefaultContralRun(true);
        bp->isCheckWorldBorder = false;
        if (!raa) raa = make<RunAwayAI>(Ref(this), bp);
        raa->check();
        return;
    }
    if (bp->isZuandiIng) {
        ai->stopMovie();
        if (!zdai) zdai = make<ZuandiAI>(Ref(this), bp);
        zdai->check();
        return;
    }
    if (isPaused()) {
        pausedTick();
        return;
    }
    moveCheckLogic = false;

    if (checkMeFarLogic() || checkFoeFarLogic() || checkFoeSpeedLogic() || checkRzgFarLogic()) return;
    if (isDispose) return;

    const auto& target = ai->target;
    if (!target || !target->stage() || target->isDie || target->group() == bp->group() ||
        !checkFarArr.empty())
        findTarget();
    if (bp->crazy()) findTarget(true);

    if (isFlying()) {
        if (flyLogic()) return;
    } else if (currSkillObj && currSkillObj->isAirRow) {
        currSkillObj = nullptr;
    }

    if (ai->target && ai->target->group() != bp->group()) {
        checkFarLogic();
        if (checkSkill2(execSkillArr2)) return;
        checkMove();
    } else {
        checkFree();
    }
}

void ModelAI::pausedTick() {
    const bool isHold = Util::checkIsHold();
    if (!bp->isJumpLineing && !isHold) {
        if (ai->moveObj.isRecord()) {
            if (moveCheckLogic) moveCheckFun();
        } else if (ai->isStart) {
            turnToTarget();
        }
        return;
    }
    if (!bp->soulId.empty() && !ai->target && !ai->moveObj.isRecord()) followOrStop();
}

void ModelAI::followOrStop() {
    if (fai && fai->check()) return;
    noRun(0);
    bp->key_left(false);
    bp->key_right(false);
}

// ---- Targets ----

bool ModelAI::isHittable(ZGameSprite& p) {
    return p.stage() && !p.isDie && p.group() != bp->group() && !p.isNoUnderAttack();
}

void ModelAI::findTarget(bool isForceFind) {
    if (isDispose || !bp || !ai->isFindTarget()) return;
    const auto& current = ai->target;
    if (!isForceFind && current && isHittable(*current)) return;

    const auto world = bp->placedWorld();
    Ref<ZGameSprite> best;
    if (world) {
        const auto& persons = world->persons;
        double bestGap = kNaN;
        for (int pass = 1; pass <= 3 && !best; ++pass) {
            for (size_t i = persons.size(); i-- > 0;) {
                if (i >= persons.size()) continue;
                BasicPerson* p = persons[i].get();
                if (!p) continue;
                if (pass < 3) {
                    if (!p->ai || p->ai->noAI) continue;
                    if (pass == 1 && p->parent() != bp->parent()) continue;
                    if (p->isContralStop() && !p->ai->isStart) continue;
                }
                if (!isCheckPerson(*p)) continue;
                const double gap = getJuli(*p, *bp);
                if (!best || gap < bestGap) {
                    best = Ref<ZGameSprite>(p);
                    bestGap = gap;
                }
            }
        }
    }
    setTarget(best);
}

void ModelAI::forceFindTarget() {
    const double now = ZSetTimeout::getNow();
    if (!isNaN(parentForceFindTarget) && now - parentForceFindTarget <= jumpLineCD()) return;
    parentForceFindTarget = now;
    findTarget(true);
}

void ModelAI::setTarget(const Ref<ZGameSprite>& zg) {
    if (zg == ai->target) return;
    listenTarget(ai->target, false);
    ai->target = zg;
    listenTarget(zg, true);
}

bool ModelAI::isCheckPerson(ZGameSprite& p) {
    const auto host = p.getAi();
    if (host && host->noAI && !p.getUAreaObj().isPresent()) return false;
    // A confused member of the fighter's own side is spared.
    return !p.isNoUnderAttack() && p.group() != bp->group() && p.srcGroup != bp->group() && p.isActive &&
           !p.isDie && (p.fightData().isPresent() || !p.isContralStop());
}

bool ModelAI::isCheckSamePerson(ZGameSprite& p) {
    return &p != bp.get() && p.group() == bp->group() && p.isActive && !p.isDie &&
           (p.fightData().isPresent() || !p.isContralStop());
}

ModelAI::SideScan ModelAI::checkMinFar(bool sameLine) {
    SideScan scan;
    const auto world = bp->placedWorld();
    if (!world) return scan;
    nearestOnEachSide(
        *bp, *world, sameLine, [this](ZGameSprite& p) { return isCheckPerson(p); }, scan.lm, scan.lmJl,
        scan.rm, scan.rmJl);
    scan.lmin = scan.lm ? scan.lmJl : bp->x() - bp->leftWidth() - world->leftBorder;
    scan.rmin = scan.rm ? scan.rmJl : world->rightBorder - bp->x() - bp->rightWidth();
    scan.lmin = std::max(0.0, scan.lmin);
    scan.rmin = std::max(0.0, scan.rmin);
    return scan;
}

ModelAI::AllyScan ModelAI::checkMinSameGroup(bool sameLine) {
    AllyScan scan;
    const auto world = bp->placedWorld();
    if (!world) return scan;
    nearestOnEachSide(
        *bp, *world, sameLine, [this](ZGameSprite& p) { return isCheckSamePerson(p); }, scan.lo, scan.loJl,
        scan.ro, scan.roJl);
    return scan;
}

// ---- Turning and running ----

bool ModelAI::turnToTarget(const Ref<ZGameSprite>& given, bool isBack) {
    if (checkIsRunning() || !bp->stage() || !bp->placedWorld() || bp->isDie) return false;
    const Ref<ZGameSprite> target = given ? given : ai->target;
    if (!target) return false;
    const auto& label = bp->currPlayLabel();
    if (label == "走停" || label == "跑停") return false;
    if (bp->isHoleMovie && !ai->turnEnable()) return false;

    const bool toRight = (target->x() > bp->x()) != isBack;
    if (toRight) {
        bp->turnRight();
        if (bp->keyX < 0) bp->key_left(false);
    } else {
        bp->turnLeft();
        if (bp->keyX > 0) bp->key_right(false);
    }
    return true;
}

void ModelAI::run() {
    if (bp->defaultContralRun()) return;
    if (noRunId) ZSetTimeout::clearTimeout(noRunId);
    noRunId = 0;
    bp->setDefaultContralRun(true);
}

void ModelAI::noRun(double delay) {
    if (!bp->defaultContralRun()) return;
    if (delay != 0) {
        if (!noRunId) noRunId = ZSetTimeout::setTimeout(bind(&ModelAI::noRunTimer), delay);
        return;
    }
    if (noRunId) ZSetTimeout::clearTimeout(noRunId);
    noRunId = 0;
    bp->setDefaultContralRun(false);
}

void ModelAI::noRunTimer() {
    noRunId = 0;
    if (!isDispose && bp) noRun(0);
}

void ModelAI::walkTo(int side, double gap, const SideScan& lr) {
    // A partner stops on a pit's rim rather than step into it, after a foe or away from one; so does a foe
    // that teleports, which crosses the pit that way once it may teleport again.
    const auto world = bp->world();
    const double step = kRimLookahead * Util::powerScale;
    if ((!bp->soulId.empty() || canTeleport()) && world &&
        CheckFloorY::pitBetween(*world, bp->line(), bp->x(), bp->x() + side * step).isRecord()) {
        noRun(0);
        ai::releaseSides(*bp);
        return;
    }
    const double room = DEFAULT_RUN_JL * bp->jScale();
    const double free = side > 0 ? lr.rmin : lr.lmin;
    if (free > room && gap > room) {
        run();
    } else if (isNaN(defRunStopJL) || !(gap > defRunStopJL * bp->jScale())) {
        noRun(kNoRunMs);
    }
    ai::pressSide(*bp, side > 0);
}

// ---- Movement ----

// The fighter keeps its target within its band of distances: it teleports or walks in from afar, backs off
// from too near, and leaves a corner over the other lane.

void ModelAI::checkMove() {
    if (rzg) {
        checkAttack();
        return;
    }
    if (isFlying()) return;
    const Ref<ZGameSprite> target = ai->target;
    if (!target) return;
    const double gap = getJuli(*bp, *target);
    if (teleportTowards(*target, gap)) return;

    SideScan lr = checkMinFar(true);
    if (const auto world = bp->placedWorld()) boundByPits(*bp, *world, target->x(), lr.lmin, lr.rmin);
    if (!isNaN(minFar) && lr.lmin < minFar && lr.rmin < minFar) return leaveCorner(lr);
    OpenSides open;
    if (!isNaN(minFar)) {
        if (lr.lmin < minFar) {
            open.left = false;
        } else if (lr.rmin < minFar) {
            open.right = false;
        }
    }
    if (isNaN(maxFar)) {
        checkAttack();
        return;
    }
    const bool walked = gap > maxFar ? closeIn(*target, gap, lr, open) : keepAway(*target, gap, lr, open);
    if (walked) checkMoveAction();
}

bool ModelAI::canTeleport() const {
    return bp->getIsExistLabel("瞬移开始") && !bp->getIsExistLabel("后跳");
}

// A foe beyond a pit is reached by a teleport whatever the gap, since walking at him would step into it.
bool ModelAI::teleportTowards(const ZGameSprite& target, double gap) {
    const double now = ZSetTimeout::getNow();
    if (!canTeleport() || bp->isHoleMovie) return false;
    if (!isNaN(bp->parentMagicMoveTime) && now - bp->parentMagicMoveTime <= kTeleportGapMs) return false;
    const Value pit = bp->soulId.empty() ? pitBetweenThem(*bp, target) : Value();
    if (isNaN(maxFar) || !(gap > kTeleportReach * maxFar || pit.isRecord())) return false;
    const double d = isNaN(minFar) ? maxFar : minFar + (maxFar - minFar) * 0.5;
    const double half = isNaN(target.halfX) ? 0 : target.halfX;
    const bool isRight = bp->x() > target.x();
    double x = isRight ? target.x() + half + d : target.x() - half - d;
    if (pit.isRecord()) {
        // Its own side of the target would be the pit or short of it: it lands on his far side instead.
        const double own = isNaN(bp->halfX) ? 0 : bp->halfX;
        if (isRight ? x + own > pit["x"].toNumber() : x - own < pit["x2"].toNumber())
            x = isRight ? target.x() - half - d : target.x() + half + d;
    }
    return bp->magicMove(x);
}

void ModelAI::leaveCorner(const SideScan& lr) {
    if (checkJumpLine()) {
        const SideScan other = checkMinFar(false);
        if (!(other.lmin < minFar && other.rmin < minFar)) {
            isJumpLineLogic(&lr);
            return;
        }
    }
    sijiao();
    checkAttack(true);
}

bool ModelAI::closeIn(const ZGameSprite& target, double gap, const SideScan& lr, const OpenSides& open) {
    const int targetSide = target.x() > bp->x() ? 1 : -1;
    if (targetSide > 0 ? open.right : open.left) {
        walkTo(targetSide, gap, lr);
        return true;
    }
    if (checkJumpLine()) {
        isJumpLineLogic(&lr);
        return false;
    }
    forceFindTarget();
    checkAttack();
    return false;
}

bool ModelAI::keepAway(const ZGameSprite& target, double gap, const SideScan& lr, OpenSides open) {
    noRun(kNoRunMs);
    if (isNaN(minFar) || !(gap < minFar + ljNum * bp->jScale())) {
        checkAttack();
        return false;
    }
    if (isCloseStyle(ai->type)) {
        open.left = open.right = false;
        ai::releaseSides(*bp);
    }
    if (open.left && open.right) {
        if (target.parent() != bp->parent() && checkJumpLine()) {
            ai::releaseSides(*bp);
            jumpLine();
            return false;
        }
        closeBehind(target, lr, open);
    }
    if (open.left || open.right) {
        walkTo(open.left ? -1 : 1, gap, lr);
        return true;
    }
    checkAttack();
    return false;
}

void ModelAI::closeBehind(const ZGameSprite& target, const SideScan& lr, OpenSides& open) const {
    // It keeps its way: pressing or facing right wins over pressing or facing left.
    const auto way = [](const ZGameSprite& p) {
        if (p.keyX > 0 || p.gameDirection() > 0) return 1;
        if (p.keyX < 0 || p.gameDirection() < 0) return -1;
        return 0;
    };
    int goes = way(*bp);
    // With no way of its own, it goes against the target's; with neither, toward the more room.
    if (goes == 0) goes = -way(target);
    if (goes == 0) goes = lr.lmin > lr.rmin ? -1 : 1;
    (goes > 0 ? open.left : open.right) = false;
}

void ModelAI::checkMoveAction() {
    const auto target = ai->target;
    if (!target || !target->isFighter()) return;
    const int keyX = bp->keyX;
    if (keyX == 0 || target->keyX != keyX) return;
    const bool isAhead = keyX > 0 ? bp->x() > target->x() : bp->x() < target->x();
    if (isAhead) {
        beizhuiFun();
    } else {
        zhuiganFun();
    }
}

void ModelAI::isJumpLineLogic(const SideScan* sameLineObj) {
    const auto& style = ai->type;
    if (style == "远" || style == "远主近辅") {
        const SideScan lr = sameLineObj ? *sameLineObj : checkMinFar(true);
        const AllyScan allies = checkMinSameGroup(true);
        if (lr.lmin < minFar && lr.lm && (!allies.lo || allies.loJl > lr.lmin) && jumpLine()) return;
        if (lr.rmin < minFar && lr.rm && (!allies.ro || allies.roJl > lr.rmin) && jumpLine()) return;
    }
    sijiao();
    forceCheckAttack();
}

void ModelAI::sijiao() {
    execArr(sijiaoCheck);
}

void ModelAI::moveCheckFun() {
    findTarget();
    checkFarLogic();
    if (checkSkill2(execSkillArr2)) return;
    const SideScan lr = checkMinFar(true);
    const double near = ljNum * bp->jScale();
    if ((bp->keyX > 0 && lr.rm && lr.rmin < near) || (bp->keyX < 0 && lr.lm && lr.lmin < near))
        bp->jumpLine();
}

// ---- Idle ----

void ModelAI::checkFree() {
    if (bp->getIsExistLabel("飞待机") && !bp->isFly()) bp->key_up(true);

    const double now = ZSetTimeout::getNow();
    const bool allowed = isNaN(freeMinTime) || isNaN(freeExecTime) || now - freeExecTime > freeMinTime;
    if (allowed && !freeRows.empty()) {
        if (currFreeI >= static_cast<int>(freeRows.size())) currFreeI = 0;
        const ai::RowPtr row = freeRows[currFreeI];
        if (isNaN(row->startTime) && checkCDFin(*row) && checkNum(*row) && checkChildCon(*row) &&
            execEo(true, row))
            freeExecTime = now;
        ++currFreeI;
    }
    if (isDispose) return;

    const auto target = ai->target;
    if (!target || target->group() == bp->group()) {
        followOrStop();
        return;
    }
    if (bp->isFly()) return;
    const double local = ZSetTimeout::localNow();
    if (!isNaN(pCheckMoveTime) && local - pCheckMoveTime < kIdleApproachMs) return;
    pCheckMoveTime = local;
    const double gap = getJuli(*bp, *target);
    if (bp->keyX == 0 && gap > minFar) {
        // A partner does not walk at a foe beyond a pit, into it: he keeps with the hero, who leads him over.
        const auto world = bp->world();
        if (!bp->soulId.empty() && world &&
            CheckFloorY::pitBetween(*world, bp->line(), bp->x(), target->x()).isRecord()) {
            followOrStop();
            return;
        }
        // Nor does a foe that teleports: it crosses that way.
        if (canTeleport() && pitBetweenThem(*bp, *target).isRecord()) return;
        if (target->x() > bp->x()) {
            bp->key_right(true);
        } else {
            bp->key_left(true);
        }
    } else if (isCloseStyle(ai->type) && bp->keyX != 0 && gap <= minFar) {
        noRun(0);
        bp->key_left(false);
        bp->key_right(false);
        turnToTarget();
    }
}

int ModelAI::sortOnHP(const ZGameSprite& a, const ZGameSprite& b) {
    const double ra = a.hp / a.maxHP;
    const double rb = b.hp / b.maxHP;
    if (ra < 0 && rb > 0) return -1;
    if (ra > 0 && rb < 0) return 1;
    if (ra > rb) return -1;
    if (ra < rb) return 1;
    return 0;
}

}  // namespace quorin
