/*
 * Plans and fires skill rows, and steers a fighter in flight. On the ground checkAttack takes one
 * row from execSkillArr into currSkillObj, and that row's reach becomes minFar and maxFar, the
 * band that checkMove then walks to; once in place, a later checkAttack carries the row out.
 * checkSkill2 instead tries a whole list at once against the present gap and needs no plan. In
 * flight flyLogic replaces the walking and lines the fighter up on both axes before it fires.
 */
#include <cmath>

#include "ai/ModelAI.h"
#include "game/ai/SideKeys.h"
#include "game/ai/SmallSort.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

// Which table skills the fighter uses and when: those in range, the planned one that it walks into range
// for, the forced attack when hemmed in, the back jump away from a foe that is too close, and flight.

namespace quorin {
namespace {

constexpr double kFreeUseLeastMs = 5000;
constexpr double kFreeUseMostMs = 10000;
constexpr double kTurnedAwayMs = 5000;
constexpr double kBandDepth = 100;
constexpr double kBackOffHalfWidths = 2.3;
constexpr double kAimHeightShare = 0.8;

bool isCloseStyle(std::string_view style) {
    return style == "近" || style == "中";
}

/// Height above its floor.
double heightOf(const ZGameSprite& p) {
    // jumpY is negative above the floor: -120 means 120 high.
    return -p.jumpY();
}

}  // namespace

// Reads minDist unchecked, so it suits only rows with a cobj and a minDist that is not NaN, as
// gathered in listA.
bool ModelAI::sortFar(const ai::RowPtr& o1, const ai::RowPtr& o2) {
    return o1->cobj->minDist < o2->cobj->minDist;
}

void ModelAI::pressUp(bool up) {
    if (up) {
        bp->key_down(false);
        bp->key_up(true);
    } else {
        bp->key_up(false);
        bp->key_down(true);
    }
}

// Returns true once a row or a back jump was carried out. Without a given foe it works on
// ai->target; with one, gap and facing are taken from that foe, while lane and jump room still
// follow ai->target if there is one.
bool ModelAI::checkSkill2(const std::vector<ai::RowPtr>& arr, const Ref<ZGameSprite>& given, bool force) {
    if (arr.empty() || checkIsRunning()) return false;
    const Ref<ZGameSprite> t = given ? given : ai->target;
    if (!t || !t->stage() || t->isDie || !t->isFighter()) return false;
    const double gap = getJuli(*bp, *t);
    const double now = ZSetTimeout::getNow();
    const double jScale = bp->jScale();

    bool restricted = false;
    if (!force) {
        // A scan is free when skill2cd has run out, and it draws the next wait. After a free scan
        // at 2000 with a wait of 7000, scans up to 9000 are restricted for the ranged styles
        // whenever the gap lies outside the band.
        if (isNaN(parentCheckSkill2Time) || now - parentCheckSkill2Time > skill2cd) {
            parentCheckSkill2Time = now;
            skill2cd = getRandCD(kFreeUseLeastMs, kFreeUseMostMs);
        } else {
            restricted = !isCloseStyle(ai->type) && (gap < minFar || gap > maxFar);
        }
    }

    // The member lists are moved out to reuse their storage. A nested call during execEo would
    // find them empty and fill lists of its own, not disturb these.
    std::vector<ai::RowPtr> listA = std::move(listA_);
    std::vector<ai::RowPtr> listB = std::move(listB_);
    listA.clear();
    listB.clear();
    const Ref<ZGameSprite> hostTarget = ai->target ? ai->target : t;
    double room = kNaN;
    bool used = false;
    for (size_t i = arr.size(); i-- > 0 && !used;) {
        // The calls below may shorten the array, so the index is tested again.
        if (i >= arr.size()) continue;
        const ai::RowPtr row = arr[i];
        const ai::KeyParams* params = row->cobj.get();
        if (!params || !checkChildCon(*row)) continue;
        const bool sameLine = hostTarget->parent() == bp->parent();
        if (!(params->ignoreLane || (params->sameLane && sameLine) || (params->otherLane && !sameLine)))
            continue;

        const bool hasMin = !isNaN(params->minDist);
        // Too near for this row: it is never fired from here, but the fighter may jump back to
        // gain distance.
        if (hasMin && gap < params->minDist * jScale) {
            const auto host = t->ai;
            if (jumpBackEnable() && !(host && host->noAI)) {
                if (isNaN(room)) {
                    const auto world = bp->placedWorld();
                    const bool targetRight = hostTarget->x() > bp->x();
                    // Measured at most once a scan, NaN meaning not yet. This is the space behind
                    // the fighter: at x 300 with the left border at 0 and the target to the right,
                    // it is 300.
                    room = !world        ? 0
                           : targetRight ? bp->x() - world->leftBorder
                                         : world->rightBorder - bp->x();
                }
                if (room > minJumpBackJl * jScale && turnToTarget()) {
                    jumpBack();
                    used = true;
                }
            }
            continue;
        }
        // Launcher and guard rows have their own conditions and so escape the restriction, which
        // holds back only plain rows without a minDist.
        if (params->isLauncher) {
            if (!t->isFly()) continue;
        } else if (params->isGuard) {
            if (t->isXuanyuning || t->isUnderAttack() || t->gameDirection() == bp->gameDirection()) continue;
        } else if (restricted && !hasMin) {
            continue;
        }
        // Negated so that a NaN num drops the row too.
        if (!(gap < params->num * jScale)) continue;
        (hasMin ? listA : listB).push_back(row);
    }

    if (!used) {
        // Walked from the back, so the row with the greatest minDist goes first: of 50, 120 and
        // 200, the one with 200.
        ai::smallSort(listA, &ModelAI::sortFar);
        for (size_t k = listA.size(); k-- > 0 && !used;)
            if (execEo(true, listA[k], t)) used = true;
    }
    if (!used) {
        const bool facesAway = t->x() > bp->x() ? bp->gameDirection() < 0 : bp->gameDirection() > 0;
        const bool longTurnedAway = facesAway && Clock::now() - bp->parentTurnTime > kTurnedAwayMs;
        for (size_t k = 0; k < listB.size() && !used; ++k) {
            // A fighter of another style that is walking and has long faced away from the foe
            // skips these rows; standing still lifts that.
            if (!(ai->type == "近" || bp->keyX == 0 || !longTurnedAway)) continue;
            if (execEo(true, listB[k], t)) used = true;
        }
    }
    listA.clear();
    listB.clear();
    listA_ = std::move(listA);
    listB_ = std::move(listB);
    return used;
}

// Returns false only when no row was planned on entry, even if one gets planned here.
bool ModelAI::checkAttack(bool isForce) {
    const Ref<ZGameSprite> target = ai->target;
    if (!target) {
        noRun(0);
        bp->key_left(false);
        bp->key_right(false);
        return true;
    }
    if (isForce) {
        forceCheckAttack();
        return true;
    }
    // Held by a local reference, because execEo clears currSkillObj.
    if (const ai::RowPtr skill = currSkillObj) {
        const ai::KeyParams& params = *skill->cobj;
        if (params.ignoreLane) {
            execEo(true, skill, target);
        } else if (target->parent() != bp->parent() || target->isJumpLineing) {
            if (params.otherLane) {
                execEo(true, skill, target);
            } else {
                forceCheckAttack();
            }
        } else if (params.sameLane) {
            execEo(true, skill, target);
        } else {
            forceCheckAttack();
        }
        return true;
    }

    noRun(0);
    if (bp->keyX == 0) turnToTarget();
    if (!execSkillArr.empty()) checkCurrSkill();
    // A row planned just now is not fired yet: its new band has to be reached first.
    if (!currSkillObj) {
        if (target->parent() != bp->parent()) {
            if (!jumpLine()) checkFree();
        } else {
            checkFree();
        }
    }
    return false;
}

// Rows that do not match the present state, air or ground, are removed for good while looking. If
// none fits, the old band stays.
void ModelAI::checkCurrSkill() {
    const bool flying = isFlying();
    while (!execSkillArr.empty()) {
        const ai::RowPtr row = execSkillArr.front();
        execSkillArr.erase(execSkillArr.begin());
        if (row->isAirRow != flying || !row->cobj) continue;
        currSkillObj = row;
        const double jScale = bp->jScale();
        maxFar = row->cobj->num * jScale;
        if (!isNaN(row->cobj->minDist)) {
            minFar = row->cobj->minDist * jScale;
        } else if (ai->type == "近") {
            minFar = defaultMinFar * jScale;
        } else {
            // With num 300 and both scales 1 the band is 200 to 300, unless defaultMinFar is
            // greater than 200.
            minFar = std::max(maxFar - kBandDepth * Util::powerScale * jScale, defaultMinFar * jScale);
        }
        return;
    }
}

// Tries everyone who may be hit, not just the target, with the restriction lifted. If nothing
// fires it changes lanes, or else idles.
void ModelAI::forceCheckAttack() {
    const auto world = bp->placedWorld();
    if (world) {
        for (size_t i = world->persons.size(); i-- > 0;) {
            if (i >= world->persons.size() || isDispose) continue;
            const Ref<ZGameSprite> p = world->persons[i];
            if (!p || !isCheckPerson(*p)) continue;
            if (checkSkill2(execSkillArr, p, true) || checkSkill2(execSkillArr2, p, true)) return;
        }
    }
    if (!jumpLine()) checkFree();
}

// A blow ends this state for the moment, and advanceTime then drops a planned air row.
bool ModelAI::isFlying() const {
    return bp->isFly() && !bp->isUnderAttack() && bp->getIsExistLabel("飞待机");
}

// True means the tick is used up, even if the fighter only moved into place; false lets
// advanceTime go on to the other skills.
bool ModelAI::flyLogic() {
    if (currSkillObj && !currSkillObj->isAirRow) currSkillObj = nullptr;
    if (!currSkillObj) {
        for (size_t i = execSkillArr.size(); i-- > 0;) {
            if (!execSkillArr[i]->isAirRow) continue;
            currSkillObj = execSkillArr[i];
            execSkillArr.erase(execSkillArr.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    const Ref<ZGameSprite> target = ai->target;
    const auto world = bp->placedWorld();
    if (currSkillObj && target && currSkillObj->cobj) {
        const ai::KeyParams& params = *currSkillObj->cobj;
        const double far = params.num;
        const double near = isNaN(params.minDist) ? 0 : params.minDist;
        const double tol = isNaN(params.minHeight) ? 0 : params.minHeight;
        const double gap = getJuli(*bp, *target);
        bool placedX = false;
        if (gap > far) {
            ai::pressSide(*bp, target->x() > bp->x());
        } else if (gap < near) {
            // It backs away from the target unless that spot lies past the border, and then
            // crosses to the other side. With the border at 0, target at 200, near 150 and halfX
            // 30, 200 - 150 - 69 is -19, so it goes right.
            const double m = (isNaN(bp->halfX) ? 0 : bp->halfX) * kBackOffHalfWidths;
            if (target->x() > bp->x()) {
                ai::pressSide(*bp, world && target->x() - near - m < world->leftBorder);
            } else {
                ai::pressSide(*bp, !(world && target->x() + near + m > world->rightBorder));
            }
        } else {
            bp->key_left(false);
            bp->key_right(false);
            placedX = true;
        }
        const double h = target->height();
        // Aims at four fifths of the target's height. For a grounded target 100 tall that is 80:
        // it climbs below 30 and sinks above 80 plus tol.
        const double d = heightOf(*bp) - (heightOf(*target) + kAimHeightShare * h);
        bool placedY = false;
        if (d < -toInt(h / 2)) {
            pressUp(true);
        } else if (d > tol) {
            pressUp(false);
        } else {
            bp->key_up(false);
            bp->key_down(false);
            placedY = true;
        }
        // Carrying the row out clears `currSkillObj`, so it is handed a copy of its own.
        if (placedX && placedY) execEo(true, ai::RowPtr(currSkillObj), target);
        return true;
    }
    if (target && target->parent() != bp->parent()) {
        bp->jumpLine();
        return true;
    }

    const double height = heightOf(*bp);
    if (!isNaN(minJumpY) && height < minJumpY) {
        pressUp(true);
    } else if (!isNaN(maxJumpY) && height > maxJumpY) {
        pressUp(false);
    } else if (isNaN(randJumpY) || bp->keyY == 0) {
        // Bounds of 100 and 300 with a draw of 0.25 give 150. If a bound is NaN the goal is NaN as
        // well, and the fighter sinks.
        randJumpY = minJumpY + (maxJumpY - minJumpY) * Random::next();
        pressUp(!isNaN(randJumpY) && randJumpY > height);
    } else if ((bp->keyY < 0 && height > randJumpY) || (bp->keyY > 0 && height < randJumpY)) {
        // The goal has been passed; clearing it makes the next tick draw another.
        randJumpY = kNaN;
    }

    if (isNaN(randMoveX) || bp->keyX == 0) {
        if (world) {
            // Keeps the goal one body width inside the borders, but only for a fighter that is
            // held to them.
            const double inset = bp->isCheckWorldBorder ? bp->width() : 0;
            const double lo = world->leftBorder + inset;
            const double hi = world->rightBorder - inset;
            randMoveX = lo + (hi - lo) * Random::next();
            ai::pressSide(*bp, randMoveX > bp->x());
        }
    } else if ((bp->keyX < 0 && bp->x() < randMoveX) || (bp->keyX > 0 && bp->x() > randMoveX)) {
        randMoveX = kNaN;
    }
    return false;
}

}  // namespace quorin
