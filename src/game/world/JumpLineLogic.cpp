/*
 * Moves an actor to the other lane in stages. A call to jump picks the target lane, optionally
 * starts a movement label and starts a tween; step moves the actor with each progress value, and
 * end restores its state, announces the change, sets the line and lands it. A flying actor is then
 * watched by a timer until it touches the floor. Labels and events may dispose the actor, and with
 * it this object's pointer to it, so both are checked again after such calls.
 */
#include "game/world/JumpLineLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/world/CheckFloorY.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

using C = JumpLineLogic;

constexpr int kFrontLane = 1;
constexpr int kBackLane = 2;
/// How soon an AI may change lanes again, by the wall clock.
constexpr double kAICoolDownMs = 1500;
constexpr double kDefaultSeconds = 0.5;
constexpr double kFallWatchMs = 50;
/// Untouchable while it changes lanes.
constexpr int kUntouchable = 3;

const auto kMembers = defineClass<C, Object>("game.JumpLineLogic")
                          .method("jump", &C::jump, {0})
                          .staticField("jumpTargetScale", &C::jumpTargetScale)
                          .constant("srcJumpTargetScale", C::srcJumpTargetScale)
                          .field("targetScale", &C::targetScale)
                          .field("toLine", &C::toLine)
                          .field("jumpType", &C::jumpType)
                          .field("targetY", &C::targetY)
                          .field("jumpLTime", &C::jumpLTime);

}  // namespace

void JumpLineLogic::construct(const Ref<ZGameSprite>& actor) {
    bp_ = actor.get();
    world_ = ZWorld::instance;
}

// Ignored outside a scene with lanes, for a disposed actor and during a running change; a refused
// call leaves jumpLTime as it was. The cool-down binds only an actor whose AI is started: after a
// change accepted at 10000, one at 11499 is refused and one at 11500 passes.
void JumpLineLogic::jump(int type) {
    const auto scene = ZWorld::instance;
    if (!bp_ || bp_->isDispose() || !scene || !scene->isJumpLine || bp_->isJumpLineing) return;
    auto& actor = *bp_;
    const double now = Clock::now();
    if (actor.ai && actor.ai->isStart && !isNaN(jumpLTime) && now - jumpLTime < kAICoolDownMs) return;
    jumpLTime = now;
    world_ = scene;
    jumpType = type;

    // A flyer may still be watched from its last change; that timer must not go on making it fall
    // during the new slide.
    stopWatch();
    actor.isJumpLineing = true;
    aim(*scene);
    actor.currType = kUntouchable;
    if (jumpType != 0) playMovement();
    if (!bp_ || actor.isDispose()) return;
    // A label may reset what the actor can be hit by: the change keeps it untouchable all the same.
    actor.currType = kUntouchable;
    slide();
    // Read after playMovement, so the label is the one that plays during the slide. The hold flag
    // is saved before it is forced on, and end puts it back only if this label still plays.
    srcIsHold_ = actor.isHoleMovie;
    srcLabel_ = actor.currPlayLabel();
    actor.isHoleMovie = true;
    actor.setIsCheckBorder(false);
}

// From the front lane's layer to the back of the back lane's, from any other to the front of the front's.
void JumpLineLogic::aim(const ZWorld& scene) {
    auto& actor = *bp_;
    const auto layer = actor.parent();
    // Index 0 draws the actor behind the others of its layer, the last index in front of them. The
    // layer itself is not changed here; end does that through setLine.
    if (layer && layer == scene.mosterSp) {
        toLine = kBackLane;
        targetScale = jumpTargetScale;
        targetY = scene.line2;
        layer->setChildIndex(Ref<DisplayObject>(&actor), 0);
    } else {
        toLine = kFrontLane;
        targetScale = 1;
        targetY = scene.line1;
        if (layer) layer->setChildIndex(Ref<DisplayObject>(&actor), layer->numChildren() - 1);
    }
}

// Prefers the flying idle for a flyer, then the walk, then the run. A label that already plays is
// not restarted, and an actor with none of them keeps what it shows.
void JumpLineLogic::playMovement() {
    auto& actor = *bp_;
    const std::string current = actor.currPlayLabel();
    std::string label;
    if (actor.isFly() && actor.getIsExistLabel("飞待机")) {
        if (current != "飞待机") label = "飞待机";
    } else if (actor.getIsExistLabel("走")) {
        if (current != "走") label = "走";
    } else if (actor.getIsExistLabel("跑") && current != "跑") {
        label = "跑";
    }
    if (label.empty()) return;
    actor.isLoop = true;
    actor.gotoPlayLabel(label);
}

void JumpLineLogic::slide() {
    auto& actor = *bp_;
    double seconds = kDefaultSeconds;
    // The current frame may give its own duration in seconds. The actor's time scale shortens or
    // stretches it: 0.5 seconds at scale 2 take 0.25, and a scale of 0 or less is left out to
    // avoid dividing by it.
    const Value frameTime = actor.getCurrFrameInfo().opt("跳界时间");
    if (frameTime.isPresent() && !isNaN(frameTime.toNumber())) seconds = frameTime.toNumber();
    // One standing on a floor slides between the floor's edges instead of the lanes' lines.
    const Value floor = actor.currFloor;
    if (floor.isRecord()) targetY = floor.opt(toLine == kFrontLane ? "y2" : "y").numberOr(targetY);
    if (!actor.isFly()) actor.parentAddJumpYNum = 0;

    fromY_ = actor.y();
    fromScale_ = actor.jScale();
    const double timeScale = actor.timeScale();
    const double duration = timeScale > 0 ? seconds / timeScale : seconds;
    Tween::cancel(tween_);
    // The counted reference in the callback keeps this object alive for as long as the tween may
    // call step.
    const Ref<JumpLineLogic> self(this);
    tween_ = Tween::number(0, 1, duration, [self](double progress) { self->step(progress); },
                           {.onComplete = Function(this, &JumpLineLogic::end)});
}

// Interpolates from the values saved by slide: from y 400 to 300 at progress 0.25 the actor stands
// at 375, and a scale going from 1 to 0.85 is at 0.9625.
void JumpLineLogic::step(double progress) {
    if (!bp_ || bp_->isDispose()) return;
    auto& actor = *bp_;
    actor.setY(fromY_ + (targetY - fromY_) * progress);
    actor.setJScale(fromScale_ + (targetScale - fromScale_) * progress);
    actor.flushShadowImg();
    actor.checkMoveFloor();
}

// A change whose actor has gone meanwhile ends with nothing to do.
void JumpLineLogic::end() {
    tween_ = nullptr;
    if (!bp_ || bp_->isDispose()) return;
    // Keeps the actor alive through the listeners below, even if one of them disposes it. Its
    // flags are reset first, so listeners see an actor that can be hit and can change lanes again.
    const Ref<ZGameSprite> actor(bp_);
    actor->isNoCheckFloor = false;
    actor->setIsCheckBorder(true);
    actor->setJScale(targetScale);
    actor->currType = 0;
    if (actor->currPlayLabel() == srcLabel_) actor->isHoleMovie = srcIsHold_;
    actor->isJumpLineing = false;

    if (world_) {
        guard("EVENT_JUMPLINE_END:",
              [&] { world_->dispatchEventWith(ZWorld::EVENT_JUMPLINE_END, false, actor); });
    }
    guard("EVENT_JUMPLINE_END:", [&] { actor->dispatchEventWith(ZGameSprite::EVENT_JUMPLINE_END); });
    if (!bp_ || actor->isDispose()) return;
    // The line changes only after both events, so their listeners still find the actor on its old
    // one.
    guardQuietly([&] { actor->setLine(toLine); });
    if (!bp_ || actor->isDispose()) return;

    if (actor->currPlayLabel() != "飞待机") land();
    if (!bp_ || actor->isDispose()) return;
    closing();
}

// A flyer is handed to the watch. For others the height is cleared and the actor's own landing
// label is tried first, then the two common ones; without any it goes straight to waiting, with
// its border checked before and after.
void JumpLineLogic::land() {
    auto& actor = *bp_;
    if (actor.isFly()) {
        watchFall();
        return;
    }
    actor.setJumpY(0);
    std::string label = actor.f_label();
    if (label.empty() && actor.getIsExistLabel("落地")) label = "落地";
    if (label.empty() && actor.getIsExistLabel("跳落地")) label = "跳落地";
    if (!label.empty()) {
        actor.gotoPlayLabel(label);
        return;
    }
    actor.checkBorder();
    if (!bp_ || actor.isDispose()) return;
    actor.wait();
    if (!bp_ || actor.isDispose()) return;
    actor.checkBorder();
}

void JumpLineLogic::closing() {
    auto& actor = *bp_;
    actor.checkBorder();
    if (!bp_ || actor.isDispose()) return;
    // The lane is captured by value, so the callback for the actor's riders depends on neither
    // this object nor the actor.
    const int lane = actor.line();
    actor.checkMoveFloor(Function([lane](const Ref<ZGameSprite>& rider) {
        if (rider) rider->setLine(lane);
    }));
    if (bp_ && actor.cfy) actor.cfy->check();
}

void JumpLineLogic::watchFall() {
    auto& actor = *bp_;
    parentY_ = actor.superY();
    actor.addEventListener(ZGameSprite::EVENT_TOUCH_FLOOR, Function(this, &JumpLineLogic::touchFloorHandle));
    checkFallInterval_ = ZSetTimeout::setInterval(Function(this, &JumpLineLogic::checkFall), kFallWatchMs);
}

// An unchanged superY since the last tick, 50 ms ago, means that the actor hangs in the air, so it
// is made to fall again. A changed one is only remembered, and a height of 0 ends the watch.
void JumpLineLogic::checkFall() {
    if (!bp_ || bp_->isDispose()) {
        stopWatch();
        return;
    }
    auto& actor = *bp_;
    if (actor.jumpY() == 0) {
        stopWatch();
        return;
    }
    if (actor.superY() == parentY_) {
        actor.checkFallAction();
        if (bp_) actor.fallFun();
        return;
    }
    parentY_ = actor.superY();
}

void JumpLineLogic::touchFloorHandle(const Event&) {
    stopWatch();
}

// Can be called with no watch running: the id is 0 then, and it is reset after clearing so that no
// timer is cleared twice.
void JumpLineLogic::stopWatch() {
    if (checkFallInterval_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearInterval(checkFallInterval_);
    checkFallInterval_ = 0;
    if (bp_)
        bp_->removeEventListener(ZGameSprite::EVENT_TOUCH_FLOOR,
                                 Function(this, &JumpLineLogic::touchFloorHandle));
}

void JumpLineLogic::dispose() {
    // Must come before bp_ is cleared, as the listener is removed through that pointer.
    stopWatch();
    Tween::cancel(tween_);
    bp_ = nullptr;
    world_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
