#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/Point.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class ZClip;
class ZGameSprite;

/// The feel of one landed blow: the spark, its sound, a short freeze of the attacker ("hit-stop") and a
/// sideways shake of the target. When the target's shake is over it calls the caller's finish function,
/// with which the reaction goes on. A target has at most one live effect: a newer one finishes the older.
///
/// Each hit makes a fresh instance and calls `start` once. Shake steps are spaced on the server clock,
/// the timers run on the game clock, and the animation clock drives the steps.
class HitEffectLogic : public Object, public Animatable {
public:
    /// The base spacing of shake steps, in ms.
    static constexpr double srcPlayTime = 20;

    /// Finishes and disposes every live effect; the scene teardown calls it.
    static void disposeAll();
    /// The effects that are not yet disposed, oldest first.
    static const std::vector<Ref<HitEffectLogic>>& hitEffectCatch();
    /// The effect that owns a target's shake, or null.
    static Ref<HitEffectLogic> effectOf(const Ref<DisplayObject>& target);

    void construct();

    /// `ho` is the attack box and `uo` the struck record (a body box or a scene area). `num` are the
    /// target's shake steps and `gsNum` the attacker's (0: it is freed with the target). A `stopTime` holds
    /// the attacker's freeze that long by a timer. `p` is the point of the hit in the attacker's parent.
    /// Gives the spark clip, playing but not on display, or null.
    Ref<ZClip> start(const Ref<ZGameSprite>& who, const Value& ho, const Ref<ZClip>& u_who, const Value& uo,
                     const Function& hitFinFun, const Value& finCS = {}, int num = 4, int stopTime = 0,
                     std::string_view mcName = "打击效果", int gsNum = 0, double shankNum = 15,
                     std::optional<Point> p = {});
    /// The shake keeps pace with the target's time: steps at 20 ms times this, and the spark's speed.
    void setTimeScale(double scale);
    /// Ends the shake at once; the spark plays on to its end.
    void stopDelay();
    void advanceTime(double time) override;
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    /// The target's shake steps, as finally chosen.
    int num = 0;

    Function hitFinFun;
    Value cs;
    Ref<ZClip> u_who;
    Ref<ZGameSprite> who;
    double srcX = 0;
    double whoSrcX = 0;
    double moveNum = 0;
    bool isSetStop = false;
    bool isSetMoveStop = false;
    int delayPlayTime = 0;
    Ref<ZClip> retEffect;
    double parTime = 0;
    bool isHitFin = false;
    double playTime = srcPlayTime;
    int currNum = 0;
    int gsNum = 0;
    bool isWhoFin = false;
    bool isUWhoFin = false;

private:
    struct Choice;

    void chooseTargetSteps(const Value& uo);
    void struckSideEffect(const Value& uo, std::optional<Point> p);
    bool attackSideChoice(const Value& ho, Choice& choice);
    Value dueLibrary(const std::string& libName) const;
    bool startDelayedItem(const Value& lib, const std::string& part);
    bool useSpark(const Value& ho, Choice& choice, const Value& sparkLib, const std::string& clip,
                  bool isKnown);
    void defaultSpark(Choice& choice);
    bool playHitSound(const Value& ho, const Value& uo, Choice& choice);
    void punchCamera(const Value& ho, bool& isPunched);
    void freezeAttacker(const Value& finCS, int stopTime);
    Ref<ZClip> makeSpark(const Choice& choice, bool isPlaySound);
    void createACP(const Value& ho);
    void scheduleDelayedEffect(const Value& libObj, std::string_view mcName, const Value& options,
                               double delay, std::optional<Point> p);
    void delayedEffect(const Value& libObj, const std::string& mcName, const Value& options, const Value& p);
    void throwSparks(Point p);

    void hitFin();
    void whoFin();
    void uWhoFin();
    void timedRelease();
    void sparkComplete();
    /// Takes the spark off the screen.
    void dropSpark();
    /// Lets go of the target, when this effect still owns it.
    void leaveTarget();
    void safetyTimeout();

    Ref<DisplayObject> ownedTarget_;
    int safetyTimer_ = 0;
    std::optional<Point> hitPoint_;
};

}  // namespace quorin
