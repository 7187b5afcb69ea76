#pragma once

#include <optional>

#include "platform/time/AnimationClock.h"
#include "runtime/Event.h"
#include "runtime/Number.h"

namespace quorin {

class GetCurrFPS;
class Tween;
class ZGameSprite;

/// The motion physics of one actor: every jump, knock-back, launch, dash and bounce, and every flying
/// projectile. It integrates a velocity, gravity in the air and friction on the floor, accelerations and
/// their curves, and for projectiles an aimed flight, a homing turn, a spin and flight along the rotation.
///
/// Velocities are pixels per step of 1/60 s; gravity, friction and accelerations are changes of velocity per
/// step. Callers hand them over already multiplied by `powerScale`. `xp` runs along the actor's facing and
/// `yp` downwards. The actor is moved only through its `moveToX` and its `jumpY`, so that its own borders,
/// floors and minimum move apply to every step. While motion is under way it is on the animation clock.
class ZMoveLogic : public EventDispatcher, public Animatable {
public:
    /// The arguments of `setMovie`, as a list.
    static constexpr Key EVENT_MOVIE = "EVENT_MOVIE";
    /// How close a homing turn must come before it snaps onto its aim.
    static constexpr double MinRCheck = kPi / 4;
    /// The one frame-rate meter; the first motion logic makes it.
    static inline Ref<GetCurrFPS> gcfps;

    void construct(const Ref<ZGameSprite>& actor);

    /// A new impulse. `op` may ask for accelerations, a homing turn, a spin cap and an aimed flight.
    void setMovie(double xp, double yp, double gravity, double force, double camera_time = 1,
                  bool autoRotation = false, const Value& op = {});
    /// An impulse out of a frame's motion record {px, py, gravity, force, sx, sy, sye, frameMoveY, num}.
    void setMoveObj(const Value& po, double camera_time = 1, bool autoRotation = false,
                    double downRotation = kNaN);
    /// A shift of the actor, now or (with `sye`) when a label change finds the motion stopped.
    void setS_xy(double sx, double sy, bool sye = true);
    void endS_xy();
    /// An impulse of no velocity that keeps gravity and friction; the second also keeps `yp`.
    void stopMove();
    void stopMoveX();
    void play();
    void stop();
    void advanceTime(double time) override;

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale);
    void setWorldScale(double scale);

    /// {isUP, xp, yp, gravity, force, srcGravity, srcForce, srcXP, srcYP, ax, ay}: what a peer's copy of the
    /// game needs to carry the motion on.
    Value getObject() const;
    void setObject(const Value& o);
    /// The velocity, gravity and friction in design units.
    Value getCurrentObject() const;

    /// Whether the actor is on its way out already.
    bool checkCurrDisposeing() const;
    /// Ends a projectile whose motion has run down.
    void autoDispose();
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    Ref<ZGameSprite> zgs;
    double xp = 0;
    double yp = 0;
    double gravity = 0;
    double force = 0;
    /// The last impulse as it was given, before the time and world scales.
    double srcXP = 0;
    double srcYP = 0;
    double srcGravity = kNaN;
    double srcForce = 0;
    /// Accelerations, and the curves that change them each step.
    double ax = 0;
    double ay = 0;
    double aax = 0;
    double aay = 0;
    /// The options of the last impulse.
    Value op;
    bool isMoveing = false;
    /// It flies along its rotation.
    bool autoRotation = false;
    /// The height at which it touches the floor; NaN over a hollow, where it falls on.
    double floorNum = 0;
    /// An aimed flight: where it aims, and the length against which its arc is drawn.
    double targetX = kNaN;
    double lenX = kNaN;
    /// An aimed flight into the other lane: the depth scale still to take on, and its scale at the start.
    double targetJscale = kNaN;
    double srcJscale = kNaN;

private:
    /// Re-expresses the running motion in a new product of time and world scale.
    void applyScale(double scale);
    void readOptions(double& xpArg, bool& autoRotationArg);
    /// The aim x of an aimed flight; none without a target.
    std::optional<double> aimAt(double& xpArg);
    /// Holds the motion for this frame.
    bool isHeld() const;
    void runQueuedFrame();
    void framePath();
    void skipMove(double time);
    /// Moves the actor by one step, and lands it; false when that has ended the motion logic.
    bool moveBy(double dx, double dy, bool isTimePath);
    void spin(double step) const;
    void homingTurn(double k);
    Ref<ZGameSprite> homingTarget() const;
    void followArc();
    void changeLayer();
    void touchFloor();
    void scheduleAutoDispose();

    double timeScale_ = 1;
    double worldScale_ = 1;
    double pscale_ = 1;
    double camera_time = 1;
    double autoLen = 0;
    double fr = kNaN;
    double fr2 = kNaN;
    double srcR = 0;
    double maxR = 0;
    double ptlen = kNaN;
    double addFr = kNaN;
    bool isUP = false;
    bool isStopMove = true;
    double sx = kNaN;
    double sy = kNaN;
    double srcFrameMoveY = 0;
    double frameMoveY = 0;
    double maxMoveYNum = 0;
    /// When the queue of frame records last stepped the actor's frame (wall clock); NaN while there is none.
    double queueFrameTime = kNaN;
    Ref<Tween> autoDisposeT;
};

}  // namespace quorin
