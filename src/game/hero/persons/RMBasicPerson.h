#pragma once

#include <utility>
#include <vector>

#include "game/fighter/BasicPerson.h"

namespace quorin {

class Event;

/// Times kept per actor, which keep no actor alive. NaN for an actor that has none.
class ActorStamps {
public:
    double get(const Ref<ZGameSprite>& actor) const;
    void set(const Ref<ZGameSprite>& actor, double time);
    void clear() { stamps_.clear(); }

private:
    std::vector<std::pair<Weak<ZGameSprite>, double>> stamps_;
};

/// The default fighter: the class of every fighter whose clip names no other. It answers a hit with the
/// ordered rules by which nearly every blow of the game is ignored, parried, guarded, absorbed by super
/// armour, turned into a grab or played as a reaction; then it carries the knock-back, the hold after the
/// blow and the landing. It also has the tap attack and the weapon's afterimage.
///
/// Each facet has a source file: the hit rules (HitRules.cpp), the end of the hit-stop, grabs and landing
/// (Knockback.cpp), and the tap attack with the weapon trail (TapAttack.cpp).
class RMBasicPerson : public BasicPerson {
public:
    /// The `cn` of a default fighter.
    static constexpr std::string_view kClassName = "RMBP";

    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false, const Value& initObj = {});
    void dispose() override;

    // ---- The hit rules (HitRules.cpp) ----

    void hitLogic(const Value& h_o, const Ref<ZGameSprite>& gs, Point p, const Value& u_o, bool isPoint,
                  int hitsSoFar, bool isNoHitCheck = false) override;
    /// The effect of a touch that does not count as a hit.
    void playDUE(const Value& h_o, const Ref<ZGameSprite>& gs, Point p);
    /// Binds it by a binding parameter text, unless it is bound already.
    void bindCheck(std::string_view params, const Ref<ZGameSprite>& gs);

    /// Wall clock: when each attacker's last blow reached the choice of label.
    ActorStamps hitTimeCatch;
    /// Server clock: when a guard spark was last shown for each attacker.
    ActorStamps pFYCatch;
    /// Wall clock, and attacker, of the last blow that reached the super-armour rules.
    double pHitTime = kNaN;
    Ref<ZGameSprite> pHitGs;
    /// Server clock: the start of the last hit-stop on it. 0 while a releasing blow is being judged.
    double parentHitTime = kNaN;

    // ---- The end of the hit-stop, grabs and landing (Knockback.cpp) ----

    bool past(const Value& box, const Ref<ZGameSprite>& grabber) override;
    void cancelPast(bool isRealCancel = true) override;
    void onTouchFloor() override;
    bool frameComplete(std::string label) override;

    // ---- The tap attack and the weapon trail (TapAttack.cpp) ----

    void key_a(bool isKeyDown) override;
    /// "Wuqi ghost": the weapon's afterimage, a trail of fading copies of its picture.
    void wuqiGhostStart();
    void wuqiGhostStop();
    /// The id of the trail's interval; 0 while there is none.
    int wuqiGhostTime = 0;

protected:
    /// The end of the hit-stop, with its record {o, cl, gs, s_e, h_c_b, weightBl} or {o, cl, isDF, gs}.
    void hitFin(const Value& cs) override;
    void borderHandle(const Event& event) override;

private:
    struct HitRules;
    struct Knockback;

    void delayHostPlay(const Value& cs);
    void backCamera();
    void playHitEffect(std::string_view str);

    void wuqiGhostThread();
    void enterFrameBigSwordHandle();
};

}  // namespace quorin
