/*
 * Keeps what the story is waiting for in lists and single slots until an event, a poll or a timer
 * meets it, then lets the story go on. A handler finds the wait that belongs to the sender, checks
 * its condition, and either runs the stored row with execData or steps on with nextCG or
 * nextLogic. Waits held in lists are taken out before that step, because a row may register new
 * waits of the same kind while it runs. Fight and clear waits work differently: they pick one
 * living foe, listen for its end and then search again.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"

// The waits that rows register: labels, action ends, walks, camera moves and views, bounds, deaths,
// fights and clears, scene switches and taps.

namespace quorin {
namespace {

/// How often a label wait looks at the label that plays.
constexpr double kLabelPollMs = 100;
/// A label or action-end wait that the story holds for is forced on after this.
constexpr double kLabelTimeoutMs = 10000;
// Pause between a death and the search for remaining foes. Each call of checkFightFin restarts it,
// so deaths at 0 ms and 200 ms lead to one search, at 700 ms.
constexpr double kFightCheckMs = 500;
/// How fast the camera lets go once a clear wait is met.
constexpr double kClearUnlockTime = 0.05;
// Logged as an error when either timeout forces a wait on.
constexpr std::string_view kTimeoutLine = "检测动作标签超时，强制继续";
// A row that carries this parameter keeps its bubble on screen when a tap moves the story on; see
// clickNext.
constexpr std::string_view kKeepBubble = "气泡保持";

// The result may be null, so the handlers test it before they touch the actor.
Ref<ZGameSprite> actorOf(const Event& e) {
    return e.currentTarget.as<ZGameSprite>();
}

// Both conditions count: an actor with health left but isDie set is dead here. The actor must not
// be null.
bool isAlive(const Ref<ZGameSprite>& actor) {
    return actor->hp > 0 && !actor->isDie;
}

/// A wait of this story by its row and its actor, as the timers that serve it carry it.
Value waitToken(const Ref<ZGameSprite>& zg, const Value& o) {
    // The keys are a contract with the timer callbacks: delayCheckLabel reads "zg", and the two
    // timeout handlers read "o" to find the wait by its row.
    return Value::record({{"zg", Value(zg)}, {"o", o}});
}

/// An enemy of the hero that the fight and clear waits count.
bool isFoe(const Ref<ZGameSprite>& fighter, const Ref<ZGameSprite>& hero) {
    // Without a hero there is no group to compare with, so any living fighter that has fight data
    // counts as a foe.
    if (fighter == hero || !isAlive(fighter) || fighter->fightData().isAbsent()) return false;
    return !hero || fighter->group() != hero->group();
}

/// Takes the first of the actor's waits that `matches` off the list; `isLast` tells whether the actor has
/// none left.
template <class Wait, class Matches>
std::optional<Wait> takeWait(std::vector<Wait>& waits, const Ref<ZGameSprite>& actor, Matches matches,
                             bool& isLast) {
    const auto found =
        std::ranges::find_if(waits, [&](const Wait& w) { return w.zg == actor && matches(w); });
    if (found == waits.end()) return std::nullopt;
    // Copied out before the erase, which invalidates the iterator.
    Wait wait = *found;
    waits.erase(found);
    // Written only when a wait was taken, so callers test the result before they use isLast. It
    // looks at this one list, as each kind of wait has its own listener.
    isLast = std::ranges::none_of(waits, [&](const Wait& w) { return w.zg == actor; });
    return wait;
}

// Null when there is no stage logic; callers must allow for that.
Ref<ZGameSprite> hero() {
    const auto builder = ShowStageLogic::instance;
    return builder ? builder->user : nullptr;
}

}  // namespace

// Labels.

void StoryManager::addCheckLabelCatch(const Ref<ZGameSprite>& zg, const Value& o, std::string_view val) {
    // The text may name several labels and any one of them meets the wait: "a|b" is met by a or by
    // b. The interval ID stays 0 until the poll below is started.
    LabelWait wait{o, text::split(val, "|"), zg, 0};
    zg->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&StoryManager::checkLabel));
    // A label that plays already, or that started before the wait, is found at the next poll.
    wait.intervalID =
        ZSetTimeout::setInterval(bind(&StoryManager::delayCheckLabel), kLabelPollMs, waitToken(zg, o));
    labelCatch.push_back(std::move(wait));
    // One timer serves all label waits and carries the newest. While the story holds, waits added
    // at 0 ms and 4000 ms leave a single timer, due at 14000 ms.
    ZSetTimeout::clearTimeout(std::exchange(labelTimeoutID_, 0));
    if (isHold_)
        labelTimeoutID_ = ZSetTimeout::setTimeout(bind(&StoryManager::checkLabelTimeout), kLabelTimeoutMs, zg,
                                                  waitToken(zg, o));
}

// The poll has no event to pass on, so it hands over the actor itself along with the label that
// plays now.
void StoryManager::delayCheckLabel(const Value& wait) {
    const auto zg = wait["zg"].as<ZGameSprite>();
    if (zg) checkLabel({}, zg->currPlayLabel(), zg);
}

// Reached in two ways: from the listener, where the actor is the event's target, and from the
// poll, where it comes as zg and the event is empty.
void StoryManager::checkLabel(const Value& e, std::string_view label, const Ref<ZGameSprite>& zg) {
    Ref<ZGameSprite> actor = zg;
    if (!actor) {
        const auto event = e.as<Event>();
        actor = event ? event->currentTarget.as<ZGameSprite>() : nullptr;
    }
    if (!actor) return;

    // Several waits of the actor may be met by one label; a row that runs may set up new ones.
    const std::vector<LabelWait> waits = labelCatch;
    // Goes through the copy from newest to oldest. Each hit is looked up again in the live list,
    // so a wait that an earlier row has already removed is passed over.
    for (auto wait = waits.rbegin(); wait != waits.rend(); ++wait) {
        if (wait->zg != actor || std::ranges::find(wait->arr, label) == wait->arr.end()) continue;
        // The interval ID tells apart two waits that the same row set up for the same actor.
        meetLabelWait(
            actor, [&](const LabelWait& w) { return w.intervalID == wait->intervalID && w.o.same(wait->o); });
    }
}

// If the limit does not apply when the timer fires, the wait stays listed and its poll goes on; no
// new timeout is started here.
void StoryManager::checkLabelTimeout(const Ref<ZGameSprite>& zg, const Value& obj) {
    if (!isWaitTimeoutDue()) return;
    Log::debug(kTimeoutLine, Log::ERROR);
    meetLabelWait(zg, [&](const LabelWait& w) { return w.o.same(obj["o"]); });
}

// Shared end of a label wait, whether the event, the poll or the timeout got there first. The
// later ones find nothing in the list and return, so the row runs once.
template <class Matches>
void StoryManager::meetLabelWait(const Ref<ZGameSprite>& zg, Matches matches) {
    bool isLast = false;
    const auto wait = takeWait(labelCatch, zg, matches, isLast);
    if (!wait) return;
    ZSetTimeout::clearInterval(wait->intervalID);
    ZSetTimeout::clearTimeout(std::exchange(labelTimeoutID_, 0));
    // The listener is shared by all of the actor's label waits and may go only with the last of
    // them.
    if (isLast) zg->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&StoryManager::checkLabel));
    // Must come last: the row may add a label wait for this same actor, and cleaning up afterwards
    // would remove the new wait's timeout or listener.
    execData(wait->o, 1);
}

// Asked when the timer fires, not when it is set, since hold and pause may have changed in
// between. Without a world the game counts as not paused.
bool StoryManager::isWaitTimeoutDue() const {
    // While the player has control, or the world is paused, the actor is waited for without a limit.
    const auto world = ZWorld::instance;
    return isHold_ && !(world && world->isStop);
}

// Action ends.

void StoryManager::addCheckCompleteCatch(const Ref<ZGameSprite>& zg, const Value& o, std::string_view val) {
    // Here val is one whole label and is not split at "|". There is no poll behind this wait: the
    // end event or the timeout meets it.
    completeCatch.push_back({zg, o, std::string(val)});
    zg->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&StoryManager::checkLabelComplete));
    ZSetTimeout::clearTimeout(std::exchange(completeTimeoutID_, 0));
    if (isHold_)
        completeTimeoutID_ = ZSetTimeout::setTimeout(bind(&StoryManager::checkCompleteLabelTimeout),
                                                     kLabelTimeoutMs, zg, waitToken(zg, o));
}

void StoryManager::checkLabelComplete(const Event& e, std::string_view label) {
    const auto actor = actorOf(e);
    if (!actor) return;

    const std::vector<CompleteWait> waits = completeCatch;
    for (auto wait = waits.rbegin(); wait != waits.rend(); ++wait) {
        if (wait->zg != actor || wait->val != label) continue;
        // Row and label must both fit, because one row may wait for the ends of different actions.
        meetCompleteWait(actor, [&](const CompleteWait& w) { return w.o.same(wait->o) && w.val == label; });
    }
}

void StoryManager::checkCompleteLabelTimeout(const Ref<ZGameSprite>& zg, const Value& obj) {
    if (!isWaitTimeoutDue()) return;
    Log::debug(kTimeoutLine, Log::ERROR);
    meetCompleteWait(zg, [&](const CompleteWait& w) { return w.o.same(obj["o"]); });
}

// The counterpart of meetLabelWait, without an interval to stop. The same order holds: clean up
// first, run the row last.
template <class Matches>
void StoryManager::meetCompleteWait(const Ref<ZGameSprite>& zg, Matches matches) {
    bool isLast = false;
    const auto wait = takeWait(completeCatch, zg, matches, isLast);
    if (!wait) return;
    ZSetTimeout::clearTimeout(std::exchange(completeTimeoutID_, 0));
    if (isLast) zg->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&StoryManager::checkLabelComplete));
    execData(wait->o, 1);
}

// Default waits and action ends.

void StoryManager::forceDefaultWait(const Ref<ZGameSprite>& zg) {
    // Cuts short an action that plays only once, so the actor returns to its default label. A
    // looping action, or an actor under attack, is left alone.
    if (zg->isUnderAttack()) return;
    const Value label = zg->getLabelObj(Key(zg->currPlayLabel()));
    const bool isOnce = label.opt("loop") == 0 || label.opt("noLoop").truthy();
    if (!isOnce) return;
    zg->isHoleMovie = false;
    zg->clearBufferAction();
    zg->gotoPlayLabel(zg->defaultWait);
}

void StoryManager::checkDefaultWaitHandle(const Event& e) {
    const auto actor = actorOf(e);
    if (!actor) return;
    // The wait and its listener stay in place here; a later label event that finds the actor on
    // its default label completes them.
    if (actor->currPlayLabel() != actor->defaultWait) return forceDefaultWait(actor);

    // Stays absent when the actor has no entry in the list. In that case the story steps on with
    // nextCG instead of running a row.
    Value row;
    const auto waiting =
        std::ranges::find_if(delayCatch.actors, [&](const ActorWait& w) { return w.zg == actor; });
    if (waiting != delayCatch.actors.end()) {
        row = waiting->o;
        delayCatch.actors.erase(waiting);
    }
    actor->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&StoryManager::checkDefaultWaitHandle));
    if (row.isPresent()) return execData(row, 1);
    nextCG();
}

void StoryManager::frameCompleteHandle(const Event& e) {
    const auto actor = actorOf(e);
    if (!actor) return;
    // Drops all entries of the actor, not just the first, and runs none of their rows: the end of
    // the action simply moves the story on.
    std::erase_if(delayCatch.actors, [&](const ActorWait& w) { return w.zg == actor; });
    actor->removeEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&StoryManager::frameCompleteHandle));
    nextCG();
}

// Walks and camera moves.

void StoryManager::moveFin(const Ref<ZGameSprite>& bp, const Value& cs) {
    const auto walk = std::ranges::find_if(moveingCatch, [&](const Moving& m) { return m.mover == bp; });
    if (walk == moveingCatch.end()) {
        Log::debug("移动完成监听错误", Log::ERROR);
        return;
    }
    moveingCatch.erase(walk);
    if (cs.isPresent()) nextCG();
}

// For walkers that leave the scene on arrival. Unlike moveFin it accepts a mover that is not
// listed, and it steps the story only when cs is the text story::kDone.
void StoryManager::moveFinDispose(const Ref<ZGameSprite>& bp, const Value& cs) {
    std::erase_if(moveingCatch, [&](const Moving& m) { return m.mover == bp; });
    if (bp) bp->dispose();
    if (cs.equalsText(story::kDone)) nextCG();
}

// Removes itself by the type of the event that arrived, so it does not depend on which event it
// was registered for.
void StoryManager::cameraMoveFin(const Event& e) {
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::cameraMoveFin));
    endCameraMove();
    nextCG();
}

// Same cleanup as cameraMoveFin, but the story is not stepped.
void StoryManager::cameraMoveFin2(const Event& e) {
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::cameraMoveFin2));
    endCameraMove();
}

void StoryManager::endCameraMove() {
    // The camera has arrived: a skip has no move of the world to cut short any more.
    std::erase_if(moveingCatch, [](const Moving& moving) { return moving.mover.as<ZWorld>() != nullptr; });
}

void StoryManager::checkInCamera(const Ref<DisplayObject>& d, const Value& o) {
    const auto world = ZWorld::instance;
    if (!world) return;
    checkCameraV.push_back({d, o});
    // Added before the first check, which covers an object that is already in view. If that check
    // empties the list, it also takes the listener off again.
    world->addEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&StoryManager::cameraMoveHandle));
    checkCameraView();
}

void StoryManager::cameraMoveHandle(const Event&) {
    checkCameraView();
}

void StoryManager::checkCameraView() {
    const auto world = ZWorld::instance;
    if (!world) return;
    // Rows run inside the loop and may change the list, so the loop uses a copy and confirms each
    // watch against the live list.
    const std::vector<CameraWatch> watched = checkCameraV;
    for (auto watch = watched.rbegin(); watch != watched.rend(); ++watch) {
        if (!world->isCameraIn(watch->d)) continue;
        const auto live = std::ranges::find_if(
            checkCameraV, [&](const CameraWatch& w) { return w.d == watch->d && w.o.same(watch->o); });
        if (live == checkCameraV.end()) continue;
        // Erased before its row runs, so a camera move caused by the row cannot run it a second
        // time.
        checkCameraV.erase(live);
        execData(watch->o, 1);
    }
    // Tested after the rows have run: a watch added by one of them keeps the listener.
    if (checkCameraV.empty())
        world->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&StoryManager::cameraMoveHandle));
}

void StoryManager::autoCameraRet(const Value&, const Value&) {
    // The stored target is needed to remove the listener, so the reset has to follow.
    if (const auto world = ZWorld::instance; world && delayCamera)
        world->removeAutoCameraListener(*delayCamera, bind(&StoryManager::autoCameraRet));
    delayCamera.reset();
    isSkip = false;
    takeHold();
    nextCG();
}

// Bounds on health, place and distance.

void StoryManager::modifyHpHandle(const Event& e) {
    const auto actor = actorOf(e);
    if (!actor) return;
    // Walks down by index, from the newest bound to the oldest, and ends at the first one met: one
    // event steps the story at most once.
    for (auto i = delayConCatch.size(); i-- > 0;) {
        const Comparison& c = delayConCatch[i];
        if (c.name != actor->name || c.par != "hp") continue;
        // Any sign other than '>' is read as less than, and equality never meets a bound: with '<'
        // and 30, a health of 30 keeps waiting and 29 goes on.
        if (!(c.con == '>' ? actor->hp > c.val : actor->hp < c.val)) continue;
        delayConCatch.erase(delayConCatch.begin() + static_cast<std::ptrdiff_t>(i));
        actor->removeEventListener(ZGameSprite::EVENT_MODIFY_HP, bind(&StoryManager::modifyHpHandle));
        return nextLogic();
    }
}

void StoryManager::moveHandle(const Event& e) {
    const auto actor = actorOf(e);
    if (!actor) return;
    for (auto i = delayConCatch.size(); i-- > 0;) {
        const Comparison& c = delayConCatch[i];
        if (c.name != actor->name || c.par != "x") continue;
        if (!(c.con == '>' ? actor->x() > c.val : actor->x() < c.val)) continue;
        delayConCatch.erase(delayConCatch.begin() + static_cast<std::ptrdiff_t>(i));
        // Stopped where it stands: what it was doing and its hit stop are cancelled.
        actor->setIsUnderAttack(true);
        actor->setIsUnderAttack(false);
        // An actor in the air is sent into its fall instead of waiting. On the ground, one that
        // plays 走 (walk) or 跑 (run) keeps that label, and any other goes to wait().
        if (actor->isFly()) {
            actor->checkFallAction(true);
            if (actor->zml) actor->zml->xp = 0;
            actor->fallFun();
        } else if (actor->currPlayLabel() != "走" && actor->currPlayLabel() != "跑") {
            actor->isHoleMovie = false;
            actor->wait();
        }
        actor->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&StoryManager::moveHandle));
        return nextLogic();
    }
}

void StoryManager::spriteMoveHandle(const Event& e) {
    const auto actor = actorOf(e);
    if (!actor) return;
    // The wait may have ended in another way; the listener then removes itself at the next move.
    if (!distanceWait_) {
        actor->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER,
                                   bind(&StoryManager::spriteMoveHandle));
        return;
    }
    // Only the horizontal gap counts, whichever side the actor is on: x of 120 against 300 gives
    // 180, which meets '<' 200 but not '>' 200.
    const double distance = std::abs(actor->x() - distanceWait_->zg->x());
    const bool isMet =
        distanceWait_->cType == '>' ? distance > distanceWait_->val : distance < distanceWait_->val;
    if (!isMet) return;
    actor->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&StoryManager::spriteMoveHandle));
    distanceWait_.reset();
    nextCG();
}

// Frames, arrivals, projectiles and named events.

void StoryManager::checkFrameHandle(const Event& e) {
    const auto actor = actorOf(e);
    // The frame must match exactly; on any other frame the listener stays and looks again at the
    // next one.
    if (!actor || actor->currentFrame() != checkFrameI) return;
    actor->removeEventListener(ZClip::EVENT_ENTER_FRAME, bind(&StoryManager::checkFrameHandle));
    nextCG();
}

void StoryManager::personAddHandle(const Event& e, const Value&) {
    // Taken off before the step, since the next row may register this same handler again and a
    // later removal would undo that.
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::personAddHandle));
    nextCG();
}

void StoryManager::propHandleNext(const Event& e) {
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::propHandleNext));
    nextCG();
}

void StoryManager::delayListenerHandle(const Event& e) {
    const auto sender = e.currentTarget;
    if (!sender) return;
    sender->removeEventListener(e.type, bind(&StoryManager::delayListenerHandle));
    // Sender and event type together identify the wait, so one sender can have separate waits for
    // different events.
    const auto wait = std::ranges::find_if(
        delayEventObj, [&](const EventWait& w) { return w.target == sender && w.type == e.type.view(); });
    if (wait == delayEventObj.end()) return;
    const Value row = wait->o;
    delayEventObj.erase(wait);
    execData(row, 1);
}

// Deaths, fights and clears.

void StoryManager::dieNext(const Event& e) {
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::dieNext));
    nextLogic();
}

void StoryManager::disposeNext(const Event& e) {
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::disposeNext));
    nextLogic();
}

// Both the start of a fight wait and the handler for each death or removal. If the hero is missing
// or dead the wait ends at once, without looking for foes.
void StoryManager::checkFightFin() {
    const auto user = hero();
    if (!user || !isAlive(user)) {
        removeMosterListener();
        isSkip = false;
        return nextLogic();
    }
    user->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&StoryManager::checkFightFin));
    user->addEventListener(ZGameClip::EVENT_DIE, bind(&StoryManager::checkFightFin));
    ZSetTimeout::clearTimeout(std::exchange(fightCheckID_, 0));
    fightCheckID_ = ZSetTimeout::setTimeout(bind(&StoryManager::delayCheckFightFin), kFightCheckMs);
}

// One living foe is enough to keep the fight going, so the search stops at the first, and its end
// leads back to checkFightFin. With no world or no foe left, the fight is over.
void StoryManager::delayCheckFightFin() {
    fightCheckID_ = 0;
    const auto world = ZWorld::instance;
    const auto user = hero();
    if (world) {
        for (auto fighter = world->persons.rbegin(); fighter != world->persons.rend(); ++fighter) {
            if (!isFoe(*fighter, user)) continue;
            (*fighter)->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&StoryManager::checkFightFin));
            (*fighter)->addEventListener(ZGameClip::EVENT_DIE, bind(&StoryManager::checkFightFin));
            return;
        }
    }
    removeMosterListener();
    isSkip = false;
    nextLogic();
}

// Stops the pending search as well, even without a world, so that it cannot step the story a
// second time.
void StoryManager::removeMosterListener() {
    ZSetTimeout::clearTimeout(std::exchange(fightCheckID_, 0));
    const auto world = ZWorld::instance;
    if (!world) return;
    for (const auto& fighter : world->persons) {
        fighter->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&StoryManager::checkFightFin));
        fighter->removeEventListener(ZGameClip::EVENT_DIE, bind(&StoryManager::checkFightFin));
    }
}

// Called with a delay it only schedules itself; called without one, or by a death, it searches.
// isClearNext lets the wait be met once and turns later calls away.
void StoryManager::checkClearMoster(const Value& e, double delay) {
    if (isClearNext) return;
    ZSetTimeout::clearTimeout(std::exchange(clearCheckID_, 0));
    // A death or removal brings no delay with it, and checks at once.
    if (!isNaN(delay) && delay != 0) {
        clearCheckID_ = ZSetTimeout::setTimeout(bind(&StoryManager::checkClearMoster), delay, Value(), 0);
        return;
    }
    const auto switcher = ShowCurrScriptLogic::instance;
    // Until the scene switch's effect has finished, this pass neither listens nor schedules
    // another, so a later call has to do the search.
    if (!switcher || !switcher->isEffectFin) return;

    const auto world = ZWorld::instance;
    const auto user = hero();
    if (world) {
        for (auto fighter = world->persons.rbegin(); fighter != world->persons.rend(); ++fighter) {
            // Stricter than the fight wait: a foe that is not active does not hold up the clear.
            if (!(*fighter)->isActive || !isFoe(*fighter, user)) continue;
            (*fighter)->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&StoryManager::checkClearMoster));
            (*fighter)->addEventListener(ZGameClip::EVENT_DIE, bind(&StoryManager::checkClearMoster));
            return;
        }
    }
    if (const auto event = e.as<Event>(); event && event->currentTarget) {
        guardQuietly([&] {
            event->currentTarget->removeEventListener(ZClip::EVENT_MC_DISPOSE,
                                                      bind(&StoryManager::checkClearMoster));
            event->currentTarget->removeEventListener(ZGameClip::EVENT_DIE,
                                                      bind(&StoryManager::checkClearMoster));
        });
    }
    // Set before the step, so calls that arrive while nextLogic runs return at the top.
    isClearNext = true;
    isSkip = false;
    nextLogic();
}

void StoryManager::clearMosterHandle(const Event& e, const Value& data) {
    // Only the camera clear event is filtered, and only if a value is awaited: with "2" awaited,
    // "1" is ignored and the listener stays for the next event.
    if (e.type == ParseMosterLogic::EVENT_CLEAR_CAMERA && delayActionVal && data.str() != *delayActionVal)
        return;

    if (const auto world = ZWorld::instance) {
        world->setStoryLockCamera(false);
        isStoryLockCamera = false;
        world->cameraUnlock(nullptr, nullptr, kClearUnlockTime);
    }
    if (e.currentTarget) e.currentTarget->removeEventListener(e.type, bind(&StoryManager::clearMosterHandle));
    isSkip = false;
    nextLogic();
}

// Scene switches and taps.

void StoryManager::hideIconBubble(const Ref<DisplayObject>& mico) {
    if (!mico) return;
    // Icons are the world map's, which lists the bubble's step among its members.
    guardQuietly([&] {
        // Looked up by name at run time, so an icon without such a member is left as it is.
        if (const Function hide = Value(mico)["hiddenBubble"].asFunction()) hide();
    });
}

// A wait without a value accepts any warID; with a value of "5", a switch to "6" returns false and
// runs nothing. True tells the caller that the story was waiting for this switch.
bool StoryManager::turnStageCheckHandle(const MaybeText& warID) {
    if (!delayTurnStage || (delayTurnStage->val && delayTurnStage->val != warID)) return false;
    // The row runs now; the switch waits for the story's end.
    execData(delayTurnStage->o);
    return true;
}

void StoryManager::clickNext(const Ref<ZGameSprite>& zgs, const Ref<DisplayObject>& mico, const Value& p) {
    if (!touchNext) return;
    // Only a row with content has a bubble to close. This is decided before nextCG, while
    // currExecData is still the row that the tap answers.
    if (currExecData.opt("content").isPresent() && !p.has(kKeepBubble)) {
        if (zgs) zgs->hiddenBubble();
        hideIconBubble(mico);
    }
    nextCG();
}

}  // namespace quorin
