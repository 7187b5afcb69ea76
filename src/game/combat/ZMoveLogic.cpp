/*
 * Moves an actor by speed, acceleration, gravity and friction, and steers projectiles that spin,
 * home in or fly an arc to an aim. `setMovie` is the entry for an impulse: it replaces the whole
 * motion state, applies the time and world scale, and joins or leaves the animation clock. Each
 * tick then takes either the frame path or the time path, and both hand their distance to
 * `moveBy`, which moves the actor and handles landing. Calls into the actor can dispose this
 * object in the middle of a step, so the steps test for that before they go on. Negative vertical
 * speed is upward, and NaN in an optional number means that it is not set.
 */
#include "game/combat/ZMoveLogic.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "movie/GetCurrFPS.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Geometry.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZMoveLogic;

/// How far a spent projectile's last motion is allowed to rest before it is removed, in ms.
constexpr double kAutoDisposeMs = 3000;
constexpr double kFadeSeconds = 0.5;
/// The time path makes up at most this much of a slow frame, in seconds and in steps.
constexpr double kLongestStep = 0.03;
constexpr double kMostSteps = 1.8;
constexpr double kStepsPerSecond = 60;
/// An aimed flight's speed is the given one times this length over `kAimReference`, in design pixels.
constexpr double kAutoLen = 1500;
constexpr double kAimReference = 1200;
constexpr double kLeastAimSpeed = 0.1;
/// Without a target ahead, a projectile aims this far ahead, in design pixels.
constexpr double kAimAhead = 2000;
/// The arc of an aimed flight.
constexpr double kArcAngle = 2 * kPi / 5;
/// A homing turn's step when the options give none: 6 degrees.
constexpr double kHomingTurn = kPi / 30;
/// Where a homing projectile heads without a target.
constexpr double kNoTargetX = -10000;

/// The numbers of a snapshot; with `isUP` they are the eleven keys that a peer's snapshot may carry.
struct SnapshotField {
    Key key;
    double ZMoveLogic::*field;
};
// `getObject` writes the same keys by hand, so a field added to the snapshot has to go into both
// places.
constexpr SnapshotField kSnapshotFields[] = {{"xp", &ZMoveLogic::xp},
                                             {"yp", &ZMoveLogic::yp},
                                             {"gravity", &ZMoveLogic::gravity},
                                             {"force", &ZMoveLogic::force},
                                             {"srcGravity", &ZMoveLogic::srcGravity},
                                             {"srcForce", &ZMoveLogic::srcForce},
                                             {"srcXP", &ZMoveLogic::srcXP},
                                             {"srcYP", &ZMoveLogic::srcYP},
                                             {"ax", &ZMoveLogic::ax},
                                             {"ay", &ZMoveLogic::ay}};

// The fallback stands in for an absent key alone; a value that is present is converted, whatever
// it holds.
double numberIn(const Value& record, Key key, double fallback = kNaN) {
    const Value value = record.opt(key);
    return value.isAbsent() ? fallback : value.toNumber();
}

bool isNonZeroNumber(double number) {
    return truthy(number);
}

/// Takes `magnitude` off the size of `speed`, keeping its sign and stopping at 0.
double slowDown(double speed, double magnitude) {
    // A speed of -8 with a magnitude of 3 becomes -5, and -2 becomes a negative zero, which still
    // equals 0 in the tests that stop the motion.
    const double size = std::max(0.0, std::abs(speed) - magnitude);
    return speed < 0 ? -size : size;
}

/// One step's pull of the world: gravity in the air, counted `steps` times, and friction on the floor, taken
/// once whatever the step.
void fallOrSlide(ZMoveLogic& motion, ZGameSprite& actor, double steps, double dx) {
    // A NaN floor means there is none, so the actor counts as airborne at any height. `jumpY`
    // grows downward, hence the less-than.
    if (isNaN(motion.floorNum) || actor.jumpY() < motion.floorNum) {
        if (motion.gravity != 0) {
            const double before = motion.yp;
            motion.yp += motion.gravity * steps;
            // Never at rest in the air, or a straight jump would hang at its top.
            if (motion.yp == 0) motion.yp = motion.gravity;
            // Tells the actor once, at the step where rising turns into falling. From -1 with
            // gravity 1 the speed reaches 0, is set to 1 above, and the call follows in the same
            // step. The call may dispose the motion, so callers check afterwards.
            if (before < 0 && motion.yp >= 0) actor.onFall();
        }
    } else if (motion.force != 0 && dx != 0) {
        motion.xp = slowDown(motion.xp, motion.force);
    }
}

// Reading `worldScale` through this table gives an empty value; the name is there for its setter.
const auto kClass = defineClass<C, EventDispatcher>("game.combat.ZMoveLogic")
                        .constant("EVENT_MOVIE", C::EVENT_MOVIE)
                        .constant("MinRCheck", C::MinRCheck)
                        .method("setMovie", &C::setMovie, {{}, {}, {}, {}, 1, false, Value()})
                        .method("setMoveObj", &C::setMoveObj, {{}, 1, false, kNaN})
                        .method("setS_xy", &C::setS_xy, {{}, {}, true})
                        .method("endS_xy", &C::endS_xy)
                        .method("stopMove", &C::stopMove)
                        .method("stopMoveX", &C::stopMoveX)
                        .method("play", &C::play)
                        .method("stop", &C::stop)
                        .property("timeScale", &C::timeScale, &C::setTimeScale)
                        .property(
                            "worldScale", [](C&) { return Value(); }, &C::setWorldScale)
                        .method("getObject", &C::getObject)
                        .method("setObject", &C::setObject)
                        .method("getCurrentObject", &C::getCurrentObject)
                        .method("checkCurrDisposeing", &C::checkCurrDisposeing)
                        .method("autoDispose", &C::autoDispose)
                        .method("dispose", &C::dispose)
                        .property("isDispose", &C::isDispose)
                        .property("zgs", [](C& logic) { return logic.zgs; })
                        .field("xp", &C::xp)
                        .field("yp", &C::yp)
                        .field("gravity", &C::gravity)
                        .field("force", &C::force)
                        .field("srcXP", &C::srcXP)
                        .field("srcYP", &C::srcYP)
                        .field("srcGravity", &C::srcGravity)
                        .field("srcForce", &C::srcForce)
                        .field("ax", &C::ax)
                        .field("ay", &C::ay)
                        .field("aax", &C::aax)
                        .field("aay", &C::aay)
                        .field("op", &C::op)
                        .field("isMoveing", &C::isMoveing)
                        .field("autoRotation", &C::autoRotation)
                        .field("floorNum", &C::floorNum)
                        .field("targetX", &C::targetX)
                        .field("lenX", &C::lenX)
                        .field("targetJscale", &C::targetJscale)
                        .field("srcJscale", &C::srcJscale);

}  // namespace

void ZMoveLogic::construct(const Ref<ZGameSprite>& actor) {
    zgs = actor;
    autoLen = kAutoLen * Util::powerScale;
    if (!gcfps) gcfps = make<GetCurrFPS>();
}

// Impulses.

void ZMoveLogic::setMovie(double xpArg, double ypArg, double gravityArg, double forceArg, double cameraTime,
                          bool autoRotationArg, const Value& options) {
    const Ref<ZGameSprite> actor = zgs;
    if (!actor) return;
    // Packed before the adjustments below, so listeners of `EVENT_MOVIE` receive what the caller
    // asked for and not the speeds finally used.
    const Value arguments =
        Value::list({xpArg, ypArg, gravityArg, forceArg, cameraTime, autoRotationArg, options});

    // In the air only a little friction acts, whatever the caller wants for the landing.
    if (actor->isFly()) forceArg = Util::powerScale;
    if (actor->isNoMoveX) xpArg = 0;

    op = options.isPresent() ? options : Value();
    ax = ay = aax = aay = 0;
    srcR = actor->rotation();
    // NaN switches off aiming, layer change and turning left over from the previous impulse; the
    // options may set them again.
    targetX = targetJscale = fr = fr2 = kNaN;
    // Taken from the speeds before the options are read. It lets `stopMove` and `stopMoveX` return
    // early when the last impulse was already a stop.
    isStopMove = xpArg == 0 && ypArg == 0;
    // This has to come before the speeds are stored, because an aimed flight rewrites `xpArg` and
    // homing forces `autoRotationArg` on.
    if (op.isPresent()) readOptions(xpArg, autoRotationArg);

    camera_time = cameraTime;
    autoRotation = autoRotationArg;
    isUP = ypArg < 0;
    if (isNaN(gravityArg)) gravityArg = 0;
    if (isNaN(forceArg)) forceArg = Util::powerScale;

    srcXP = xp = xpArg;
    srcYP = yp = ypArg;
    srcGravity = gravityArg;
    srcForce = force = forceArg;
    srcFrameMoveY = frameMoveY = 0;
    // The new speeds carry no scale yet, so the remembered factor must be 1 before `applyScale`
    // divides by it. At a scale of 0.5 a speed of 10 becomes 5; with a leftover factor of 0.5 it
    // would stay 10.
    pscale_ = 1;
    applyScale(timeScale_);

    if (xp == 0 && yp == 0 && ax == 0 && ay == 0) {
        stop();
    } else if (actor->isPlay() || actor->isLoopStop()) {
        // When the actor is neither playing nor stopped in a loop, the speeds are kept but the
        // clock is not joined here.
        play();
    }
    dispatchEventWith(EVENT_MOVIE, false, arguments);
}

void ZMoveLogic::readOptions(double& xpArg, bool& autoRotationArg) {
    // What was read before a failure stays in effect; the record itself is dropped.
    const bool isRead = guardQuietly([&] {
        ax = numberIn(op, "ax", 0);
        ay = numberIn(op, "ay", 0);
        Value curves = op.opt("op");
        // The curves may come as parameter text or as a ready record. Their values are multiplied
        // by the power scale, while `ax` and `ay` are taken as they stand.
        if (curves.isText()) curves = Util::formatParams(curves);
        aax = numberIn(curves, "x加速度曲线", 0) * Util::powerScale;
        aay = numberIn(curves, "y加速度曲线", 0) * Util::powerScale;
        if (op.has("fr")) {
            fr = numberIn(op, "fr");
            fr2 = numberIn(op, "fr2", 0);
        }
        if (op.has("follow")) {
            autoRotationArg = true;
            if (isNaN(fr)) fr = kHomingTurn;
            if (isNaN(fr2)) fr2 = 0;
        }
        // Aiming is read last because `aimAt` throws when the shooter has no AI; the accelerations
        // and turn rates read above then still hold. Without a target `targetX` stays NaN and the
        // flight is a plain one.
        if (op.has("ap")) {
            if (const auto aim = aimAt(xpArg)) {
                targetX = *aim;
                // A second aimed flight, such as a projectile batted back, measures its arc afresh.
                ptlen = kNaN;
            }
        }
    });
    if (!isRead) op = Value();
}

// Gives the x to fly to, or nothing without a target. On the way it also sets the arc's length and
// end angle, the scale change for another layer, and the speed in `xpArg`. An actor without a
// `prop_user` counts as its own shooter.
std::optional<double> ZMoveLogic::aimAt(double& xpArg) {
    const Ref<ZGameSprite> actor = zgs;
    const Ref<ZGameSprite> shooter = actor->prop_user ? actor->prop_user : actor;
    const Ref<ZAI> ai = shooter->getAi();
    if (!ai) throw std::runtime_error("the shooter has no AI to aim with");
    const Ref<ZGameSprite> target = ai->getTarget();
    if (!target) return std::nullopt;

    const int facing = actor->gameDirection();
    const bool isAhead =
        (facing == 1 && target->x() > actor->x()) || (facing == -1 && target->x() < actor->x());
    double aim = 0;
    if (isAhead) {
        aim = target->x();
        if (target->parent() != shooter->parent()) {
            // This is a difference, not a ratio, since `followArc` adds it to `srcJscale`: a
            // target at 0.8 and a shooter at 1 give -0.2.
            targetJscale = target->jScale() - shooter->jScale();
            srcJscale = std::abs(actor->scaleX());
        }
    } else {
        aim = actor->x() + kAimAhead * Util::powerScale * facing;
    }

    const double apx = numberIn(op, "apx", 0);
    // With `apxr` a random share of `apx` is put on either side of the aim; otherwise the full
    // `apx` shifts it.
    if (op.opt("apxr").truthy()) {
        const double offset = Random::next() * apx;
        aim += Random::next() < 0.5 ? -offset : offset;
    } else {
        aim += apx;
    }

    // `followArc` divides by this length. With a distance of 100 and a `minLen` of 400, the arc
    // begins three quarters of the way through its turn.
    lenX = std::max(std::abs(actor->x() - aim), numberIn(op, "minLen", 0));
    // The same speed for any distance: the arc, not the speed, fits the flight to its aim.
    xpArg = xpArg * autoLen / (kAimReference * Util::powerScale);
    // Written as a negated comparison so that NaN is replaced as well as speeds that are too small
    // or negative.
    if (!(xpArg >= kLeastAimSpeed)) xpArg = kLeastAimSpeed;
    // Adding the starting tilt makes the arc end at the same angle for any launch: raised by 30
    // degrees, it turns 102 and ends at 72, just as a level one does.
    maxR = std::abs(actor->rotation()) + kArcAngle;
    return aim;
}

void ZMoveLogic::setMoveObj(const Value& po, double cameraTime, bool autoRotationArg,
                            double /*downRotation*/) {
    // Absent `gravity` and `force` pass as NaN, which `setMovie` turns into 0 and the power scale.
    // No options are passed, so those of an earlier impulse are dropped.
    setMovie(numberIn(po, "px", 0), numberIn(po, "py", 0), numberIn(po, "gravity"), numberIn(po, "force"),
             cameraTime, autoRotationArg);
    const Ref<ZGameSprite> actor = zgs;
    if (!actor) return;

    const double shiftX = numberIn(po, "sx", 0);
    const double shiftY = numberIn(po, "sy", 0);
    // With `sye` the shift waits in `sx` and `sy` until `endS_xy` applies it. Otherwise it is
    // applied now, scaled with the actor: a positive `sx` moves it backward and a positive `sy`
    // down.
    if (po.opt("sye").truthy()) {
        sx = shiftX;
        sy = shiftY;
    } else {
        sx = sy = kNaN;
        if (shiftX != 0 || shiftY != 0) {
            const double s = actor->scaleNum * actor->jScale();
            actor->setJumpY(actor->jumpY() + shiftY * s);
            actor->moveToX(actor->x() - shiftX * s * actor->gameDirection());
        }
    }
    // Must follow `setMovie`, which resets the frame shift to 0. Its `applyScale` has already run
    // by now, so the factor is multiplied in by hand.
    if (po.has("frameMoveY")) {
        srcFrameMoveY = numberIn(po, "frameMoveY", 0);
        maxMoveYNum = numberIn(po, "num", 0);
        frameMoveY = srcFrameMoveY * pscale_;
    }
}

void ZMoveLogic::setS_xy(double shiftX, double shiftY, bool sye) {
    if (sye) {
        sx = shiftX;
        sy = shiftY;
        return;
    }
    sx = sy = kNaN;
    const Ref<ZGameSprite> actor = zgs;
    if (!actor || (shiftX == 0 && shiftY == 0)) return;
    // Unlike the immediate shift in `setMoveObj`, this one is not multiplied by the actor's scale.
    actor->setJumpY(actor->jumpY() + shiftY);
    actor->moveToX(actor->x() - shiftX * actor->direction());
}

void ZMoveLogic::endS_xy() {
    const Ref<ZGameSprite> actor = zgs;
    // While the actor still moves, the pending shift is kept for a later call.
    if (!actor || isMoveing) return;
    if (isNonZeroNumber(sx)) {
        const double shift = sx;
        // Cleared before the move, so a nested call during it cannot apply the same shift twice.
        sx = kNaN;
        actor->moveToX(actor->x() - shift * actor->direction());
    }
    if (isNonZeroNumber(sy)) {
        const double shift = sy;
        sy = kNaN;
        actor->setJumpY(actor->jumpY() + shift);
    }
}

void ZMoveLogic::stopMove() {
    if (!zgs || isStopMove) return;
    setMovie(0, 0, gravity, force);
}

void ZMoveLogic::stopMoveX() {
    if (!zgs || isStopMove) return;
    // Going through `setMovie` also drops accelerations, options and any aim, and sends
    // `EVENT_MOVIE`. The vertical speed is handed on, so a jump continues.
    setMovie(0, yp, gravity, force);
}

// The clock.

void ZMoveLogic::play() {
    const Ref<ZGameSprite> actor = zgs;
    if (!actor || isDispose() || actor->isNoMove) return;
    if (xp == 0 && yp == 0) return;
    isMoveing = true;
    AnimationClock::add(this);
}

void ZMoveLogic::stop() {
    const Ref<ZGameSprite> actor = zgs;
    if (!actor) return;
    // A dead body in the air falls on until it lands.
    if (actor->isDie && actor->isFly()) return;
    isMoveing = false;
    AnimationClock::remove(this);
}

void ZMoveLogic::setTimeScale(double scale) {
    timeScale_ = scale;
    applyScale(scale);
}

void ZMoveLogic::setWorldScale(double scale) {
    worldScale_ = scale;
    applyScale(timeScale_);
}

void ZMoveLogic::applyScale(double scale) {
    const double product = scale * worldScale_;
    // The old factor is divided out before the new one goes in: 10 at scale 0.5 is 5, and a change
    // to 2 gives 5 / 0.5 * 2 = 20. Testing for 0 also avoids 0 / 0 after a factor of 0.
    if (xp != 0) xp = xp / pscale_ * product;
    if (yp != 0) yp = yp / pscale_ * product;
    if (srcForce != 0) force = srcForce * product * product;
    // Squaring the time scale keeps the height of a jump: speed 20 with gravity 1 rises about 200,
    // and at half time 10 with 0.25 does too, over twice the steps. The world scale counts once
    // here but twice in the squared speed, so a doubled world doubles the height.
    gravity = srcGravity * scale * scale * worldScale_;
    frameMoveY = srcFrameMoveY * product;
    pscale_ = product;
}

void ZMoveLogic::advanceTime(double time) {
    const Ref<ZGameSprite> actor = zgs;
    if (!actor || actor->isDispose()) {
        AnimationClock::remove(this);
        return;
    }
    if (actor->isNoMove) {
        stop();
        return;
    }
    // A held actor stays on the clock, so its motion resumes by itself with its speeds untouched;
    // `isNoMove` above takes it off instead.
    if (isHeld()) return;

    guard("ZMovieLogicErr:", [&] {
        runQueuedFrame();
        // A queued frame may have disposed this object.
        if (isDispose()) return;
        // Aimed flights are kept on the frame path, because `moveBy` follows the arc there and not
        // on the time path.
        const bool isTimePath = isNaN(targetX) && ZClip::isAutoSkip && actor->isAutoSkip;
        if (isTimePath) {
            skipMove(time);
        } else {
            framePath();
        }
    });
}

bool ZMoveLogic::isHeld() const {
    ZGameSprite& actor = *zgs;
    if (actor.isPause() || !actor.isPastMoveLabel.empty()) return true;
    // A dead actor counts as running and ignores the hit-stop below, so a body can go on falling.
    // It must still be unpaused and on the stage.
    const bool isRunning = actor.isPlay() || actor.isLoopStop() || actor.isBinding || actor.isDie;
    if (!isRunning || !actor.stage()) return true;
    if (actor.hitStop() && !actor.isDie) return true;
    return actor.currFrameObj.opt("scriptObj").opt("stopMove").truthy();
}

// A queue of frame records steps the actor's frame by the clip's pace while it lasts.
void ZMoveLogic::runQueuedFrame() {
    const Ref<ZGameSprite> actor = zgs;
    if (actor->powerFrameObject.isAbsent()) {
        queueFrameTime = kNaN;
        return;
    }
    if (isNaN(queueFrameTime)) queueFrameTime = actor->parentPlayTime;
    if (isNaN(queueFrameTime)) queueFrameTime = Clock::now();
    if (Clock::now() - queueFrameTime > actor->frameTime) {
        // Counting restarts from now, not from when the frame was due, so lateness is not made up
        // and a tick steps at most one frame.
        queueFrameTime = Clock::now();
        actor->enterFrameHandle();
    }
}

// One rendered frame is one step.
void ZMoveLogic::framePath() {
    const Ref<ZGameSprite> actor = zgs;
    xp += ax;
    yp += ay;
    // The curve changes the acceleration after it has been used: with `ax` 1 and `aax` 0.5 the
    // speed gains 1, then 1.5, then 2.
    if (isNonZeroNumber(aax)) ax += aax;
    if (isNonZeroNumber(aay)) ay += aay;

    // The frame rate stretches the distance alone; accelerations, gravity and friction count once
    // for each frame on this path.
    const double steps = gcfps ? gcfps->fpsScale : 1;
    const double s = actor->scaleNum * actor->jScale();
    double dy = yp * steps * s;
    double dx = xp * steps * actor->gameDirection() * s;

    fallOrSlide(*this, *actor, 1, dx);
    if (isDispose()) return;

    if (autoRotation) {
        const double r = actor->moveR();
        // Without vertical speed the horizontal one serves both axes, so the actor flies along its
        // rotation: 10 at 30 degrees gives about 8.7 across and 5 down.
        if (dy == 0) dy = dx;
        dx = std::cos(r) * dx;
        dy = std::sin(r) * dy;
        // Left out for an aimed flight, whose rotation `followArc` sets outright after each
        // horizontal step.
        if (!isNaN(fr) && isNaN(targetX)) spin(fr * timeScale_ * actor->gameDirection());
    }
    if (!moveBy(dx, dy, false)) return;
    if (xp == 0 && yp == 0) stop();
}

// Velocities stay per 1/60 s whatever the frame rate; friction is still taken once a frame.
void ZMoveLogic::skipMove(double time) {
    const Ref<ZGameSprite> actor = zgs;
    // The number of 1/60 s steps in this frame: 1/120 s gives 0.5, and 1/30 s is cut to 0.03 s, or
    // 1.8 steps. The rest of a slow frame is dropped, which limits how far one move can jump.
    const double k = std::min(std::min(time, kLongestStep) * kStepsPerSecond, kMostSteps);
    xp += ax * k;
    yp += ay * k;
    if (isNonZeroNumber(aax)) ax += aax * k;
    if (isNonZeroNumber(aay)) ay += aay * k;

    const double s = actor->scaleNum * actor->jScale();
    double dy = yp * s;
    double dx = xp * actor->gameDirection() * s;

    fallOrSlide(*this, *actor, k, dx);
    if (isDispose()) return;

    if (autoRotation) {
        double r = actor->moveR();
        if (op.has("follow")) {
            // Turning comes first, so this step already flies along the new rotation.
            homingTurn(k);
            r = actor->rotation();
        }
        if (dy == 0) dy = dx;
        dx = std::cos(r) * dx;
        dy = std::sin(r) * dy;
        if (!op.has("follow") && op.has("fr"))
            spin(numberIn(op, "fr", 0) * timeScale_ * k * actor->gameDirection());
    }
    if (!moveBy(dx * k, dy * k, true)) return;

    if (xp == 0 && yp == 0) {
        stop();
        // Removal of a spent projectile is timed from here, so it belongs to the time path;
        // fighters are exempt.
        if (!actor->isFighter()) scheduleAutoDispose();
    }
}

// Gives false when a call on the way disposed this object. `zgs` is then empty and the caller has
// to return at once.
bool ZMoveLogic::moveBy(double dx, double dy, bool isTimePath) {
    const Ref<ZGameSprite> actor = zgs;
    if (dx != 0) {
        if (actor->reverse) dx = -dx;
        actor->moveToX(actor->x() + dx, camera_time);
        if (isDispose()) return false;
        if (!isTimePath && !isNaN(targetX)) followArc();
    }
    if (dy != 0) {
        if (actor->reverse) dy = -dy;
        actor->setJumpY(actor->jumpY() + dy);
        if (isDispose()) return false;
        const bool isLanding = !isNaN(floorNum) && floorNum <= actor->jumpY();
        // Landing is tested after a vertical move. On the time path it is put off while
        // `isOnHitLabelTime` holds a number.
        if (isLanding && (!isTimePath || isNaN(actor->isOnHitLabelTime))) touchFloor();
        if (isDispose()) return false;
    }
    return true;
}

void ZMoveLogic::touchFloor() {
    const Ref<ZGameSprite> actor = zgs;
    // Zeroed before the actor is told, so that a new impulse set in `onTouchFloor`, such as a
    // bounce, is not wiped out.
    yp = 0;
    actor->onTouchFloor();
    if (isDispose()) return;
    if (actor->isBindFly) {
        stop();
        actor->isBindFly = false;
    }
}

// Turning.

void ZMoveLogic::spin(double step) const {
    ZGameSprite& actor = *zgs;
    const double cap = numberIn(op, "mr");
    double turned = isNaN(actor.moveAddR) ? std::abs(step) : actor.moveAddR;
    // The cap applies to the running total of turns, and no `mr` means no cap. With `mr` 0.25 and
    // steps of 0.1 the total goes to 0.2, then 0.3, and the third call returns without turning.
    if (!isNaN(cap) && turned > std::abs(cap)) return;
    turned += std::abs(step);
    actor.moveAddR = turned;
    actor.setRotation(actor.rotation() + step);
}

void ZMoveLogic::homingTurn(double k) {
    const Ref<ZGameSprite> actor = zgs;
    const Ref<ZGameSprite> target = homingTarget();
    Point aim{kNoTargetX, 0};
    if (target) {
        if (target->line() != actor->line()) actor->jumpLine();
        // Half the target's height is taken off its foot position, so the flight heads for the
        // middle of the body.
        const int half = toInt(target->waitHeight() * target->scaleY()) / 2;
        aim = {target->x(), target->y() + target->jumpY() - half};
    }

    double a = std::atan2(aim.y - (actor->y() + actor->jumpY()), aim.x - actor->x());
    // An actor facing left measures its tilt from the left. A target straight to the left gives pi
    // plus pi, a full turn, which is no tilt.
    if (actor->gameDirection() == -1) a += kPi;
    a = Util::formatRotation(a);
    const double c = Util::formatRotation(actor->rotation());
    double d = std::abs(a - c);

    // When this step's turn covers the remaining angle, the rotation snaps to the aim instead of
    // swinging past it. NaN in `addFr` makes the next turn choose its direction anew.
    if (fr * timeScale_ * k >= d) {
        actor->setRotation(a);
        addFr = kNaN;
        return;
    }
    const bool isNear = d < MinRCheck;
    // The direction is chosen when a turn begins and kept over the following steps until a snap
    // clears it.
    if (isNaN(addFr)) {
        addFr = fr;
        if (d < MinRCheck || Util::PI2 - d < MinRCheck) addFr = -addFr;
        addFr *= actor->gameDirection();
    }
    actor->setRotation(actor->rotation() + addFr * timeScale_ * k);
    // The turn speeds up by `fr2` a call in its own direction: -0.1 with 0.02 becomes -0.12. `fr`
    // grows along with it, as the snap test and the next turn start from it.
    addFr = addFr < 0 ? addFr - fr2 : addFr + fr2;
    fr += fr2;
    if (isNear) {
        d = std::abs(a - Util::formatRotation(actor->rotation()));
        // A gap that was small and now spans nearly a full circle means that the turn crossed the
        // zero angle, so it is finished here.
        if (d > kPi && Util::PI2 - d < MinRCheck) {
            actor->setRotation(a);
            addFr = kNaN;
        }
    }
}

Ref<ZGameSprite> ZMoveLogic::homingTarget() const {
    const Ref<ZGameSprite> actor = zgs;
    const Ref<ZGameSprite> shooter = actor->prop_user;
    Ref<ZGameSprite> target;
    // The shooter's own AI target comes first. Without one, the search below runs from the end of
    // the list and takes the last living person of another group that is on display.
    if (shooter && shooter->isFighter() && shooter->ai) target = shooter->ai->target;
    if (!target) {
        const std::string& side = (shooter ? shooter : actor)->group();
        const auto scene = ZWorld::instance;
        if (scene) {
            for (auto it = scene->persons.rbegin(); it != scene->persons.rend(); ++it) {
                const Ref<ZGameSprite> person = *it;
                if (person && person->group() != side && !person->isDie && person->parent()) {
                    target = person;
                    break;
                }
            }
        }
    }
    // This matters for the AI target, which was not filtered above: if it is dead or removed there
    // is no target, and the scene is not searched for another.
    if (target && (target->isDie || target->isDispose() || !target->parent())) return {};
    return target;
}

// The arc of an aimed flight, after each horizontal step.
void ZMoveLogic::followArc() {
    const Ref<ZGameSprite> actor = zgs;
    double remaining = std::abs(targetX - actor->x());
    if (isNaN(ptlen) || remaining < ptlen) {
        ptlen = remaining;
    } else {
        // It has passed its nearest point, and keeps the rotation of the end.
        remaining = 0;
    }
    // Runs from 0 at the full length to 1 at the aim. With `lenX` 400 and 100 left it is 0.75, so
    // a `maxR` of 72 degrees adds 54 to the starting rotation.
    const double p = 1 - std::min(1.0, remaining / lenX);
    actor->setRotation(maxR * p * actor->gameDirection() + srcR);

    if (isNaN(targetJscale)) return;
    const double q = std::min(1.0, remaining / (lenX / 2));
    const double s = srcJscale + targetJscale * q;
    actor->setScaleY(s);
    actor->setScaleX(s * actor->direction());
    if (q == 1) {
        // Cleared so that the layer changes once for each aimed flight.
        targetJscale = kNaN;
        changeLayer();
    }
}

void ZMoveLogic::changeLayer() {
    const Ref<ZGameSprite> actor = zgs;
    const auto scene = ZWorld::instance;
    if (!scene || !scene->mosterSp || !scene->mosterSp2) return;
    const double gap = scene->line2 - scene->line1;
    if (actor->parent() == scene->mosterSp) {
        scene->mosterSp2->addChild(actor);
        actor->assignLine(2);
        actor->setY(scene->line2);
        actor->setJumpY(actor->jumpY() - gap);
    } else {
        scene->mosterSp->addChild(actor);
        actor->assignLine(1);
        actor->setY(scene->line1);
        actor->setJumpY(actor->jumpY() + gap);
    }
}

// Snapshots.

Value ZMoveLogic::getObject() const {
    // `xp`, `yp`, `gravity` and `force` go out with the time and world scale applied, the `src`
    // values without. Options and aim are not part of a snapshot.
    return Value::record({{"isUP", isUP},
                          {"xp", xp},
                          {"yp", yp},
                          {"gravity", gravity},
                          {"force", force},
                          {"srcGravity", srcGravity},
                          {"srcForce", srcForce},
                          {"srcXP", srcXP},
                          {"srcYP", srcYP},
                          {"ax", ax},
                          {"ay", ay}});
}

// A peer's snapshot reaches only the fields that a snapshot is made of.
void ZMoveLogic::setObject(const Value& o) {
    if (!o.isRecord()) return;
    if (o.has("isUP")) isUP = o["isUP"].truthy();
    for (const auto& [key, field] : kSnapshotFields) {
        // A key missing from the snapshot leaves the current value in place.
        if (o.has(key)) this->*field = o[key].toNumber();
    }

    const Ref<ZGameSprite> actor = zgs;
    if (xp == 0 && yp == 0) {
        stop();
    } else if (actor && (actor->isPlay() || actor->isLoopStop()) && actor->stage()) {
        play();
    }
}

Value ZMoveLogic::getCurrentObject() const {
    const double unit = Util::powerScale;
    // Dividing by the power scale gives design units. The speeds still include the time and world
    // scale, while gravity and friction come from their unscaled sources.
    return Value::record(
        {{"xp", xp / unit}, {"yp", yp / unit}, {"gravity", srcGravity / unit}, {"force", srcForce / unit}});
}

// Removal of spent projectiles.

bool ZMoveLogic::checkCurrDisposeing() const {
    const Ref<ZGameSprite> actor = zgs;
    // No actor counts as already being removed, so callers need no test of their own.
    if (!actor) return true;
    return actor->completeDispose || actor->currPlayLabel() == "销毁" || autoDisposeT ||
           actor->currLabelObj.opt("f_r").isPresent();
}

void ZMoveLogic::scheduleAutoDispose() {
    const Value other = zgs->clipProperty("other");
    const Value parsed = other.isText() ? Util::formatParams(other) : other;
    // The presence of the key is enough to forbid the removal, whatever its value.
    if (parsed.has("禁止自动销毁")) return;
    ZSetTimeout::setTimeout(bind(&C::autoDispose), kAutoDisposeMs);
}

void ZMoveLogic::autoDispose() {
    const Ref<ZGameSprite> actor = zgs;
    if (!actor || checkCurrDisposeing()) return;

    Log::debug("飞行道具力度减没了，自动销毁", Log::TIP);
    // A clip with its own destruction label plays that; others fade out for half a second and are
    // then disposed. The stored tween makes `checkCurrDisposeing` true, so a second call does not
    // start another fade.
    if (actor->getIsExistLabel("销毁")) {
        actor->isHoleMovie = false;
        actor->gotoPlayLabel("销毁");
        return;
    }
    autoDisposeT = Tween::to(actor, kFadeSeconds, {{"alpha", 0}},
                             {.onComplete = Function([actor] { actor->dispose(); })});
}

void ZMoveLogic::dispose() {
    // An empty `zgs` marks the object as disposed, which makes a repeated call harmless.
    if (!zgs) return;
    if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(bind(&C::autoDispose));
    Tween::cancel(autoDisposeT);
    xp = yp = 0;
    zgs = nullptr;
    // Taken off the clock directly, because `stop` does nothing without an actor and refuses for a
    // dead one in the air.
    AnimationClock::remove(this);
    EventDispatcher::dispose();
}

}  // namespace quorin
