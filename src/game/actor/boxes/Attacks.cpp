/*
 * Tests an actor's attack areas against the world's GameHitCheck and plays out what a landed hit
 * brings. execAreas tries hitObj, checkPoint and the attack boxes of u_area in turn, and the
 * entries that come back collect in passHItV, which goes into the later tests. After a hit, a
 * checkPoint reacts at once; otherwise the boxes are spent, and an on-hit record among them is
 * parked in onHitObj for delayOnHitCheck, which runs a moment later. That step can play a begin
 * label, move the actor and play an end label, pausing at each label until an event resumes it.
 * checkAld decides when execAreas runs as the actor moves.
 */
#include <cmath>
#include <unordered_map>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/combat/PowerLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/ZWorld.h"
#include "hitcheck/GameHitCheck.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

// The actor: the attacker's side of a hit. Its live attack boxes go to the world's hit test, and one strike
// spends them all; then the actor follows its strike up.

namespace quorin {
namespace {

using C = ZGameSprite;

/// The least sideways span of a body sweep, in pixels, unscaled.
constexpr double kSweepLeast = 10;
constexpr double kPowerPerStrike = 0.05;
// Gives the strike time to finish before delayOnHitCheck reads onHitObj and the last attack.
constexpr double kFollowUpDelayMs = 10;
/// A follow-up waits no longer than this after the strike (game clock).
constexpr double kFollowUpWindowMs = 1000;
constexpr double kStrikeZoomTime = 0.08;
// The wait before the camera returns, unless the record sets its own in `h_c_b`.
constexpr double kZoomBackMs = 1000;
/// The kinds of a follow-up: straight from the strike, after its begin label, after its end label.
constexpr int kFromStrike = 0;
constexpr int kAfterBegin = 1;
constexpr int kAfterEnd = 2;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("execAreas", &C::execAreas)
                          .method("checkAld", &C::checkAld, {0})
                          .method("clearPassHit", &C::clearPassHit)
                          .method("cancelAld", &C::cancelAld)
                          .method("isCheckHitCD", &C::isCheckHitCD)
                          .method("delayOnHitCheck", &C::delayOnHitCheck)
                          .property("cameraX", &C::cameraX)
                          .property("cameraY", &C::cameraY)
                          .method("cameraScale", &C::cameraScale, {{}, 0.05, 0.2})
                          .method("cameraOut", &C::cameraOut)
                          .staticField("checkAreaMinTime", &C::checkAreaMinTime)
                          .field("onHitObj", &C::onHitObj)
                          .field("checkHitPointTime", &C::checkHitPointTime)
                          .field("passHItV", &C::passHItV);

// Reads a distance of a record times Util::powerScale: with a scale of 2, an `hmx` of 5 gives 10.
// A missing or NaN value becomes 0, so that no NaN gets into the camera offsets or the motion.
double scaled(const Value& record, Key key) {
    const double value = record.opt(key).numberOr(0);
    return isNaN(value) ? 0 : value * Util::powerScale;
}

/// The interval of an on-hit record, 0 when it has none.
double intervalOf(const Value& onHit) {
    const double hi = onHit.opt("hi").toNumber();
    return isNaN(hi) ? 0 : hi;
}

// Attack boxes are told by the lack of a `type`; body boxes carry type 1.
bool isAttackBox(const Value& box) {
    return box["type"].isAbsent();
}

}  // namespace

// The strike state of one actor. It may not have been made yet, so cancelAld and disposeAttacks
// ask isMade() before they touch it.
struct ZGameSprite::Attacks : ActorFacet {
    using ActorFacet::ActorFacet;

    void mergeGroup(const Value& box) const;
    /// Appends the entries of a check; true when one of them is a hit.
    bool take(const Value& entries) const;
    bool sweepBody(GameHitCheck& check, double& hi);
    bool sweepPoint(GameHitCheck& check, double& hi);
    bool checkBoxes(GameHitCheck* check, const std::vector<Value>& boxes) const;
    void onStrike();
    void followPoint();
    void spendBoxes();
    void zoomOnStrike(const Value& onHit, double backMs);

    /// Plays the label before or after the move next to the target, and resumes the follow-up at its end.
    void playAndWait(const std::string& label, const Value& record, bool isBegin);
    void stopWaiting();
    void beginLabelEnd(const Event& event) { resume(event, kAfterBegin); }
    void endLabelEnd(const Event& event) { resume(event, kAfterEnd); }
    void resume(const Event& event, int type);
    void labelCut(const Event& event);
    void moveNextTo(const ZGameSprite& target, int position);
    void playFollowLabel(const Value& record);
    /// The attacker's own push after a hit; `isOwnForce` lets the record name its force.
    void pushAfterHit(const Value& record, bool isOwnForce);

    void rerun() { actor.execAreas(true); }
    // The timer has fired, so its id is cleared first. A stale id would make checkAld refuse to
    // schedule the next delayed check.
    void checkAldLater() {
        aldTime = 0;
        actor.checkAld();
    }
    void zoomBack() { actor.cameraOut(); }
    void followUp() { actor.delayOnHitCheck(0); }

    // The last point tested, from which the next sweep starts. Both sweeps read and write it, and
    // cancelAld forgets it so that the next path begins afresh.
    std::optional<Point> parentPoint;
    /// Wall clock.
    double pExecAreaTime = kNaN;
    // The clock reading of the last immediate check. It starts as NaN, which equals nothing, so
    // the first check passes.
    double parentCheckAldTime = kNaN;
    // Timer ids, 0 when none is pending: this one for the forced rerun of execAreas, aldTime for a
    // delayed checkAld.
    int execAreaTime = 0;
    int aldTime = 0;
    // The on-hit record kept while a label plays; resume puts it back into onHitObj.
    Value delayHitObj;
    /// The label whose end the follow-up waits for.
    std::string waitLabel;
    /// Server clock, by on-hit record: each attacker cools its records down on its own.
    std::unordered_map<const Counted*, std::pair<Value, double>> startCD;
};

// One resolution.

void ZGameSprite::execAreas(bool isForce) {
    guard("execAreaErr:", [&] {
        if (movieOnly || isDispose()) return;
        Attacks& state = *attacks_.operator->();
        ZSetTimeout::clearTimeout(std::exchange(state.execAreaTime, 0));

        const double now = Clock::now();
        // The stamp is set only by a strike, so the least interval counts from the last hit and
        // not from the last test. With checkAreaMinTime at 50, an unforced call 30 ms after a
        // strike is dropped. Before the first strike the stamp is NaN, the comparison is false and
        // the test runs.
        if (!isForce && now - state.pExecAreaTime < checkAreaMinTime) return;

        // A copy, because hits can change u_area while the boxes are being tested. spendBoxes
        // works on the live list afterwards.
        const std::vector<Value> boxes = u_area;
        for (const Value& box : boxes) state.mergeGroup(box);
        if (!parent()) return;
        if (isDebugArea) flushDebugArea();

        const auto scene = placedWorld();
        const Ref<GameHitCheck> check = scene ? scene->hitCheck : nullptr;
        double hi = 0;
        bool isStruck = false;
        // The test stands left of `|| isStruck` here and below, so that it runs even when an
        // earlier one has already hit. Swapping the operands would skip it.
        if (check && hitObj.isPresent()) isStruck = state.sweepBody(*check, hi) || isStruck;
        if (check && checkPoint.isPresent()) isStruck = state.sweepPoint(*check, hi) || isStruck;
        isStruck = state.checkBoxes(check.get(), boxes) || isStruck;

        // A hit can dispose of the actor, so this is asked again before anything more is done with
        // it.
        if (isStruck && !isDispose()) {
            state.pExecAreaTime = now;
            state.onStrike();
            // With a checkPoint set, the strike ends here: the boxes stay in u_area and no rerun
            // is scheduled.
            if (checkPoint.isPresent()) return state.followPoint();
            state.spendBoxes();
        }
        // A record with an interval tests again after `hi` ms. The rerun is forced, so
        // checkAreaMinTime does not hold it back.
        if (hi != 0 && !isDispose())
            state.execAreaTime = ZSetTimeout::setTimeout(state.bind(&Attacks::rerun), hi);
    });
}

// Fills in from the clip's `groupArea` the keys that the box lacks; its own keys win. A box with
// `w` 10 in a group with `w` 20 and an `onHit` keeps 10 and gains the `onHit`. The result is
// written into the record itself, and `isInGroup` keeps it from being merged again.
void ZGameSprite::Attacks::mergeGroup(const Value& box) const {
    const Value name = box["groupName"];
    if (!name.truthy() || box["isInGroup"].truthy()) return;
    const Value shared = actor.mcObj().opt("groupArea").opt(name.toKey());
    for (const auto& [key, value] : shared.entries())
        if (!box.has(key)) box.set(key, value);
    box.set("isInGroup", true);
}

bool ZGameSprite::Attacks::take(const Value& entries) const {
    bool isHit = false;
    for (const Value& entry : entries.items()) {
        actor.passHItV.push(entry);
        // Only a numeric `hitTime` makes an entry a hit. The others are still recorded in passHItV
        // but do not count as a strike.
        isHit = isHit || entry["hitTime"].isNumber();
    }
    return isHit;
}

// Tests the rectangle between the last point and the actor's head. With x 100, floor 300, height
// 80 and direction 1, the first sweep runs from (110, 300) to (100, 220). If the actor then stands
// at x 103, the next one starts at (100, 300), and since 3 is under kSweepLeast its end is pushed
// out to (113, 220).
bool ZGameSprite::Attacks::sweepBody(GameHitCheck& check, double& hi) {
    hi = intervalOf(actor.hitObj.opt("onHit"));
    const Point foot{actor.x(), actor.floorY()};
    if (parentPoint) {
        // The stored point is the head of the last sweep. Its y goes back to the floor so that the
        // rectangle spans the full height of the body.
        parentPoint->y = foot.y;
    } else {
        parentPoint = Point{foot.x + kSweepLeast * actor.direction(), foot.y};
    }

    Point top{foot.x, foot.y - actor.height()};
    if (std::abs(top.x - parentPoint->x) < kSweepLeast)
        top.x += top.x >= parentPoint->x ? kSweepLeast : -kSweepLeast;
    const Point from = *parentPoint;
    parentPoint = top;
    return take(check.checkPoint(top, from.x, from.y, actor.hitObj, &actor, actor.passHItV, {}, hi, false));
}

bool ZGameSprite::Attacks::sweepPoint(GameHitCheck& check, double& hi) {
    // Without an on-hit record of its own, the interval found by sweepBody stands.
    if (const Value onHit = actor.checkPoint.opt("onHit"); onHit.isPresent()) hi = intervalOf(onHit);
    const Point here{actor.x(), actor.floorY()};
    const std::optional<Point> from = parentPoint;
    parentPoint = here;
    // The first test of a path is a point; then the rectangle from the last point to this one.
    const Value entries =
        from
            ? check.checkPoint(here, from->x, from->y, actor.checkPoint, &actor, actor.passHItV, {}, hi, true)
            : check.checkPoint({}, here.x, here.y, actor.checkPoint, &actor, actor.passHItV, {}, hi, true);
    return take(entries);
}

// Tests the boxes from last to first. `check` may be null when there is no world: held actors
// still get their boxes, but nothing else is tested. Boxes whose on-hit type is 2 are left out
// here and are not spent by spendBoxes either.
bool ZGameSprite::Attacks::checkBoxes(GameHitCheck* check, const std::vector<Value>& boxes) const {
    bool isStruck = false;
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        const Value& box = *it;
        if (!isAttackBox(box) || box.opt("onHit").opt("type") == 2) continue;
        // Each box has its own guard, so that an error in one does not stop the rest.
        guard("execAreaErr:", [&] {
            if (box["past"].truthy() && !actor.pastArr.empty()) {
                // Copied with its references, since past() may change pastArr during the walk.
                const std::vector<Ref<ZGameSprite>> held = actor.pastArr;
                for (auto grabbed = held.rbegin(); grabbed != held.rend(); ++grabbed)
                    guardQuietly([&] { (*grabbed)->past(box, &actor); });
                // Such a box is meant for the held actors alone and does not go on to the world's
                // test.
                if (box["nhc"].truthy() || box.opt("onHit").opt("type") == 1) return;
            }
            if (check && !actor.isDispose())
                isStruck = take(check->check(box, &actor, actor.passHItV)) || isStruck;
        });
    }
    return isStruck;
}

// Runs once per strike, however many targets were hit. The power goes to prop_user when there is
// one, otherwise to the actor itself, and not while a skill is running.
void ZGameSprite::Attacks::onStrike() {
    const Ref<ZGameSprite> owner = actor.prop_user ? actor.prop_user : Ref(&actor);
    if (!actor.isCurrSkilling() && owner->pl && owner->pl->powerType == 1)
        owner->pl->modifyPower(kPowerPerStrike);
}

void ZGameSprite::Attacks::followPoint() {
    const Value onHit = actor.checkPoint["onHit"];
    if (onHit.isAbsent()) return;
    if (const std::string label = onHit["gotoLabel"].str(); !label.empty()) {
        actor.isHoleMovie = false;
        actor.gotoPlayLabel(label);
    }
    // A point strike leaves `hmf` unread, so the motion keeps its current force.
    pushAfterHit(onHit, false);
    zoomOnStrike(onHit, kZoomBackMs);
}

void ZGameSprite::Attacks::spendBoxes() {
    auto& live = actor.u_area;
    // Backwards, so that removing a box does not shift those still to come. The size is checked
    // again at each step because the calls below may shorten the list.
    for (int i = static_cast<int>(live.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(live.size())) continue;
        const Value box = live[i];
        if (!isAttackBox(box)) continue;
        const Value onHit = box["onHit"];
        if (onHit.opt("type") == 2) continue;
        if (onHit.isPresent()) {
            // The question also starts the cooldown. If two boxes share a record with a `checkCD`,
            // the first is spent and the second finds the record cooling and stays live.
            if (actor.isCheckHitCD(onHit)) continue;
            // There is room for one record only: with several such boxes, the one with the lowest
            // index is written last and wins.
            actor.onHitObj = onHit;
            ZSetTimeout::setTimeout(bind(&Attacks::followUp), kFollowUpDelayMs);
            actor.cameraPX = scaled(onHit, "hit_cx");
            actor.cameraPY = scaled(onHit, "hit_cy");
            zoomOnStrike(onHit, onHit["h_c_b"].numberOr(kZoomBackMs));
        }
        actor.removeuarea(i);
    }
}

// Zooms only for a record with `hit_c`, for the actor the camera mainly follows, and outside a
// story zoom. cameraOut checks its own conditions again when the timer fires.
void ZGameSprite::Attacks::zoomOnStrike(const Value& onHit, double backMs) {
    const Value zoom = onHit["hit_c"];
    const auto scene = actor.placedWorld();
    if (!zoom.truthy() || !scene || scene->isStoryCameraScale || !actor.isMainFollow()) return;
    actor.cameraScale(zoom.toNumber(), kStrikeZoomTime, kStrikeZoomTime);
    ZSetTimeout::setTimeout(bind(&Attacks::zoomBack), backMs);
}

// Resolutions on moves.

void ZGameSprite::checkAld(double checkTime) {
    Attacks& state = *attacks_.operator->();
    // With nothing left to test, a delayed check still pending is dropped too.
    if (u_area.empty() && checkPoint.isAbsent() && hitObj.isAbsent()) {
        ZSetTimeout::clearTimeout(std::exchange(state.aldTime, 0));
        return;
    }
    if (checkTime == 0) {
        const double now = Clock::now();
        // Several moves within one clock reading lead to one test.
        if (now == state.parentCheckAldTime) return;
        state.parentCheckAldTime = now;
        ZSetTimeout::clearTimeout(std::exchange(state.aldTime, 0));
        return execAreas();
    }
    // A pending check is kept as it is, so frequent calls do not keep pushing it back.
    if (state.aldTime != 0) return;
    // The wait is stretched with the clip's speed: 100 ms at half speed become 200. A scale of 0
    // would divide by zero, so the time is then used as given.
    const double clipScale = timeScale();
    state.aldTime = ZSetTimeout::setTimeout(state.bind(&Attacks::checkAldLater),
                                            clipScale > 0 ? checkTime / clipScale : checkTime);
}

void ZGameSprite::clearPassHit() {
    if (const auto hits = passHItV.as<List>()) hits->clear();
}

void ZGameSprite::cancelAld() {
    if (!attacks_.isMade()) return;
    ZSetTimeout::clearTimeout(std::exchange(attacks_->aldTime, 0));
    attacks_->parentPoint.reset();
}

// Tells whether a record is cooling and, if not, starts its cooldown, so asking twice is not the
// same as asking once. With `checkCD` 500 and a stamp of 1000, the answer at 1300 is true; at 1500
// it is false and the stamp moves to 1500. A missing or non-positive `checkCD` never cools.
bool ZGameSprite::isCheckHitCD(const Value& onHit) {
    const double cd = onHit.opt("checkCD").toNumber();
    if (!(cd > 0)) return false;

    const double now = ZSetTimeout::getNow();
    auto& stamp = attacks_->startCD[onHit.identity()];
    // The record is stored beside its stamp to keep it alive, since the map's key is only its
    // address.
    if (stamp.first.isAbsent()) stamp = {onHit, 0};
    if (cd > now - stamp.second) return true;
    stamp.second = now;
    return false;
}

// The follow-up of a strike.

void ZGameSprite::delayOnHitCheck(int type) {
    const Value record = onHitObj;
    const auto target = lastAttackGS;
    const bool isFleeing = ai && ai->type == "逃跑";
    // Written as a negated `<=` so that a NaN attack time also ends the follow-up. The window
    // holds for resumed steps too: with a strike at 5000, a label ending at 6100 comes too late.
    if (!target || !(ZSetTimeout::localNow() - lastAttackTime <= kFollowUpWindowMs) || record.isAbsent() ||
        isFleeing)
        return;

    Attacks& state = *attacks_.operator->();
    if (type == kFromStrike) {
        if (const std::string label = lastAttackHO.opt("onHitPositionBeginLabel").str(); !label.empty())
            return state.playAndWait(label, record, true);
    }

    if (record["dtl"].truthy() && isFly()) setF_label(record["dtl"].str());
    const int position = record["onHitPosition"].toInt();
    // After the end label the move is skipped; otherwise it would play that label again and never
    // get to the closing steps.
    if ((type == kFromStrike || type == kAfterBegin) && position >= 1 && position <= 3) {
        state.moveNextTo(*target, position);
        if (const std::string label = lastAttackHO.opt("onHitPositionEndLabel").str(); !label.empty())
            return state.playAndWait(label, record, false);
    }

    state.playFollowLabel(record);
    state.pushAfterHit(record, true);
    onHitObj = nullptr;
}

/// 1 behind the target, 2 on it, 3 on this actor's side of it.
void ZGameSprite::Attacks::moveNextTo(const ZGameSprite& target, int position) {
    // With the target at x 200, halfX 30 and facing 1, position 1 puts the actor at 170, and at
    // 230 if the target faces -1. Position 3 takes the actor's own direction instead.
    const double reach = target.halfX * (position == 3 ? actor.gameDirection() : target.gameDirection());
    actor.moveToX(position == 2 ? target.x() : target.x() - reach);
    actor.onTouchFloor();
}

void ZGameSprite::Attacks::playFollowLabel(const Value& record) {
    const std::string label = record["gotoLabel"].str();
    // A label that is already playing is not started over, and an unknown one is ignored.
    if (label.empty() || label == actor.currPlayLabel() || !actor.getIsExistLabel(label)) return;
    actor.isHoleMovie = false;
    actor.gotoPlayLabel(label);
    actor.isOnHitLabelTime = Clock::now();
}

void ZGameSprite::Attacks::pushAfterHit(const Value& record, bool isOwnForce) {
    const double hmx = scaled(record, "hmx");
    const double hmy = scaled(record, "hmy");
    const auto motion = actor.zml;
    if ((hmx == 0 && hmy == 0) || !motion) return;
    // Presence decides and not the value, so an `hmf` of 0 is used as the force.
    const bool hasForce = isOwnForce && record["hmf"].isPresent();
    motion->setMovie(hmx, hmy, motion->gravity, hasForce ? record["hmf"].toNumber() : motion->force);
}

void ZGameSprite::Attacks::playAndWait(const std::string& label, const Value& record, bool isBegin) {
    // An earlier wait goes first, so that the start of this label does not cut the new one short.
    stopWaiting();
    delayHitObj = record;
    waitLabel = label;
    actor.isHoleMovie = false;
    actor.gotoPlayLabel(label);
    // Playing a label can dispose of the actor, which must then get no new listeners.
    if (actor.isDispose()) return;
    actor.addEventListener(EVENT_FRAME_COMPLETE,
                           isBegin ? bind(&Attacks::beginLabelEnd) : bind(&Attacks::endLabelEnd));
    actor.addEventListener(EVENT_GOTOPLAYLABEL, bind(&Attacks::labelCut));
}

// Removes both end handlers, since it is not recorded which of them was added.
void ZGameSprite::Attacks::stopWaiting() {
    actor.removeEventListener(EVENT_FRAME_COMPLETE, bind(&Attacks::beginLabelEnd));
    actor.removeEventListener(EVENT_FRAME_COMPLETE, bind(&Attacks::endLabelEnd));
    actor.removeEventListener(EVENT_GOTOPLAYLABEL, bind(&Attacks::labelCut));
}

void ZGameSprite::Attacks::resume(const Event& event, int type) {
    // The end of another label is ignored; an event without text is taken as the awaited end.
    if (event.data.isText() && event.data.view() != waitLabel) return;
    // Must come before delayOnHitCheck, which may begin the wait for the end label; removing
    // afterwards would take out the new listeners.
    stopWaiting();
    actor.onHitObj = std::exchange(delayHitObj, nullptr);
    actor.delayOnHitCheck(type);
}

// Another label has started, so the awaited end will not come and the rest of the follow-up is
// given up. A restart of the same label keeps the wait.
void ZGameSprite::Attacks::labelCut(const Event& event) {
    if (event.data.isText() && event.data.view() == waitLabel) return;
    stopWaiting();
    delayHitObj = nullptr;
}

// The camera.

void ZGameSprite::cameraScale(double scale, double time, double moveTime) {
    const auto scene = placedWorld();
    if (!scene || scene->isStoryCameraScale) return;
    scene->cameraScale2(scale, time, moveTime);
}

void ZGameSprite::cameraOut() {
    const auto scene = placedWorld();
    // A delayBackCamera that holds a number, and not NaN, also keeps the camera where it is.
    if (!scene || !isCameraFollow || !isNaN(scene->delayBackCamera) || scene->isStoryCameraScale) return;
    scene->backCamerScale();
}

// Ends both timers and the label wait, and lets go of the records held by delayHitObj and the
// cooldowns.
void ZGameSprite::disposeAttacks() {
    clearPassHit();
    onHitObj = nullptr;
    if (!attacks_.isMade()) return;
    Attacks& state = *attacks_.operator->();
    ZSetTimeout::clearTimeout(std::exchange(state.execAreaTime, 0));
    ZSetTimeout::clearTimeout(std::exchange(state.aldTime, 0));
    state.stopWaiting();
    state.delayHitObj = nullptr;
    state.startCD.clear();
}

}  // namespace quorin
