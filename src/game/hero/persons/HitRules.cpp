/*
 * Judges one blow against a fighter and carries out the answer. hitLogic packs the blow into a
 * HitRules value, and run() leads it through steps that can each end it early. The steps hand
 * their results on through that value's fields: firstLabel sets the weight and a first label,
 * later steps correct the label and may forbid a grab, and grabOrDepth uses what is left. The
 * order of the calls therefore matters, since a step moved forward would read fields that are not
 * filled yet. Results that outlast the blow, such as time stamps and the armour flag, are kept on
 * the fighter itself. A full hit ends by starting a hit effect that is given hitFin as its
 * callback.
 */
#include <algorithm>
#include <cmath>

#include "game/combat/BatiLogic.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/HitEffectLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/time/Clock.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// The ordered rules by which a default fighter answers a blow: gates, the attacker's bookkeeping, shortcuts,
// parry and guard, then the unguarded hit with its label, super armour, grab or depth, and hit-stop.

namespace quorin {
namespace {

using C = RMBasicPerson;

/// A second blow of one attacker within this time (wall clock) is not judged.
constexpr double kRehitMs = 50;
/// A guard spark is shown at most once in this time for one attacker (server clock).
constexpr double kGuardSparkMs = 300;
/// The blows of one attacker on a held fighter within this time (wall clock) leave it unmoved.
constexpr double kHeldRehitMs = 30;
/// A blow within this time of the last hit-stop adds no other, unless it shakes longer (server clock).
constexpr double kHitStopCoverMs = 100;
/// A reflected projectile turns by 0.9π to 1.2π.
constexpr double kReflectTurn = 0.9 * kPi;
// Multiplied by a random share and added to kReflectTurn, so 0.9π + 0.3π gives the upper end of
// 1.2π.
constexpr double kReflectSpread = 0.3 * kPi;
/// A parried projectile flies back this much later.
constexpr double kParryReturnMs = 600;
/// A rider's sideways speed that a rider-breaking blow kills.
constexpr double kRiderSpeed = 15;
/// Below these weight ratios a blow neither knocks down nor grabs.
constexpr double kKnockDownWeight = 0.5;
// Compared with a strict "less than", so a ratio of exactly 0.6 may still grab. A blow at 0.55 can
// knock down but not grab.
constexpr double kGrabWeight = 0.6;
// Upper end of the clamp in firstLabel. It also bounds the launch, because the knock-back
// multiplies the box's speeds by the clamped ratio.
constexpr double kMostWeight = 1.2;
/// The camera zoom of a counter, and when it goes back.
constexpr double kCounterZoom = 1.4;
constexpr double kZoomTime = 0.08;
constexpr int kCounterZoomBackMs = 500;
// A late fallback. A zoomed blow also sets screen to 1, and hitFin moves the camera back as soon
// as it sees that value.
constexpr int kHitZoomBackMs = 3000;
/// The hit-stop steps of an attacker whose clip names none.
constexpr int kDefaultHitStopSteps = 2;
/// How far a spark strays from the hit point, in design units times the lane's depth.
constexpr double kSparkStray = 200;
constexpr uint32_t kBloodRed = 0xFF0000;

bool isAnyOf(std::string_view label, std::initializer_list<std::string_view> labels) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool isLying(std::string_view label) {
    return isAnyOf(label, {"击倒落地", "击飞落地", "躺", "起身"});
}
// 击落 is left out on purpose of the weight rule and the default launch speeds, which are applied
// only to these two labels.
bool isKnockDown(std::string_view label) {
    return label == "击倒" || label == "击飞";
}

// Returns the clip's property as a record that can be written to. A text is parsed once and stored
// back on mcObj, so a value set on the result, such as the default asn in countHitStop, is found
// again at the next blow. Anything else becomes an empty record.
Value propertyRecordOf(const Ref<ZGameSprite>& actor) {
    const Value property = actor->mcObj().opt("property");
    if (property.isRecord()) return property;
    Value made = property.isText() ? Util::formatParams(property) : Value();
    if (!made.isRecord()) made = Value::record();
    if (actor->mcObj().isRecord()) actor->mcObj().set("property", made);
    return made;
}

// Picks one label at random. The fallback serves both an empty list and a draw that yields
// nothing.
std::string pickOf(const std::vector<std::string>& labels, std::string_view fallback) {
    if (labels.empty()) return std::string(fallback);
    Value list = Value::list();
    for (const auto& label : labels) list.push(Value(label));
    return Util::getRandomStr(list).value_or(std::string(fallback));
}

}  // namespace

// Returns NaN for an actor without a stamp, which callers test with isNaN before they subtract.
// The keys are weak, so a stamp does not keep its attacker alive.
double ActorStamps::get(const Ref<ZGameSprite>& actor) const {
    const Weak<ZGameSprite> key(actor);
    for (const auto& [who, time] : stamps_)
        if (who == key) return time;
    return kNaN;
}

// Overwrites the actor's stamp if there is one, so the list holds at most one entry for each actor
// and get() may stop at the first match.
void ActorStamps::set(const Ref<ZGameSprite>& actor, double time) {
    const Weak<ZGameSprite> key(actor);
    for (auto& [who, stamp] : stamps_) {
        if (who == key) {
            stamp = time;
            return;
        }
    }
    stamps_.emplace_back(key, time);
}

/// One blow as the rules judge it.
struct RMBasicPerson::HitRules {
    // The reference members point at hitLogic's arguments and locals, so this value must not
    // outlive that call. Timers and callbacks are therefore given a Ref to the fighter and never
    // this struct.
    RMBasicPerson& self;
    const Value& h_o;
    const Ref<ZGameSprite>& gs;
    Point p;
    const Value& u_o;
    bool isPoint;
    int hitNum;
    bool isNoHitCheck;

    // The box's onHit record, which may be absent. It is read with opt() until its presence is
    // known, and weighKnockDown creates it when a knock-down needs a place for its speeds.
    Value onHit;
    // Read once when the value is built, so that all server-clock stamps and comparisons of one
    // blow agree. The wall-clock windows call Clock::now() themselves, and the two must not be
    // mixed.
    double now = ZSetTimeout::getNow();
    // NaN until firstLabel runs. A parried or guarded blow never gets a weight.
    double weight = kNaN;
    // An empty label means that the fighter shows no reaction. It is passed on as null.
    std::string label;
    std::string spark;
    // Starts true and is only ever cleared, so one objection from any step is enough to rule out
    // the grab.
    bool isGrabAllowed = true;
    bool isTurned = false;
    /// The blow turned into an evasion, and ends there.
    bool isEvaded = false;
    int steps = 0;
    // Separates a step count of 0 that the box asked for from no count at all. Without it
    // countHitStop would replace a wanted 0 by the attacker's own value.
    bool hasSteps = false;
    // Travels to hitFin as s_e. Any value other than 0 tells it to undo the screen effect and the
    // zoom.
    int screen = 0;

    bool has(Key name) const { return self.getIsExistLabel(name); }
    bool oi(Key key) const { return checkOI(key, h_o); }
    bool isFollowed() const { return self.isMainFollow() || gs->isMainFollow(); }
    const std::string& current() const { return self.getCurrLabel(); }

    // The data that checkUnderAttack and the listeners of EVENT_UNDER_ATTACK receive. It is a
    // snapshot: a label that react() changes later is not seen in it.
    Value payload(const Value& chosen) const {
        return Value::record({{"h_o", h_o},
                              {"gs", Value(gs)},
                              {"p", Value(p)},
                              {"u_o", u_o},
                              {"isPoint", isPoint},
                              {"hitNum", hitNum},
                              {"label", chosen},
                              {"isNoHitCheck", isNoHitCheck}});
    }

    void run();
    bool passesGates();
    void noteAttacker();
    bool takesShortcut();
    bool reflectsProjectile();
    bool parries();
    bool guards();
    void counterOrGuardSpark(const Value& hit, int guardLevel, int breakLevel);
    void unguarded();
    void strikeThrough();
    void firstLabel();
    bool bouncesBlade();
    void shakeScreen() const;
    void countHitStop();
    void holdAndScreen();
    void chooseLabel();
    void decideTurnAndGrab();
    void decideArmour();
    void react();
    void weighKnockDown();
    void keepDownOrFallBack();
    void pickHurtVariant();
    void grabOrDepth();
    void hitStop();
    void placeSpark(const Ref<ZClip>& effect);
};

// Entry point for a blow. It does nothing without an attacker or on a disposed fighter. hitsSoFar
// is not judged here, only reported to the listeners as hitNum.
void RMBasicPerson::hitLogic(const Value& h_o, const Ref<ZGameSprite>& gs, Point p, const Value& u_o,
                             bool isPoint, int hitsSoFar, bool isNoHitCheck) {
    if (!gs || isDispose()) return;
    // Keeps the fighter alive until run() returns, since labels, events and releases on the way
    // may drop other references to it.
    const Ref<RMBasicPerson> self(this);
    // A copy, because gs refers to the caller's handle. If that handle were reset during the blow,
    // the rules would lose their attacker halfway.
    const Ref<ZGameSprite> attacker = gs;
    HitRules rules{*this, h_o, attacker, p, u_o, isPoint, hitsSoFar, isNoHitCheck};
    rules.onHit = h_o.opt("onHit");
    rules.run();
}

void RMBasicPerson::HitRules::run() {
    if (!passesGates()) return;
    noteAttacker();
    // The || stops at the first step that answers, so a fighter with both a parry and a guard
    // parries. parries() can act on both sides and still return false, which lets the blow go on.
    if (takesShortcut() || parries() || guards()) return;
    unguarded();
}

// Returns true when the blow may go on. It runs before noteAttacker, so a refused blow leaves
// lastAttackGS and the similar fields of both sides as they were.
bool RMBasicPerson::HitRules::passesGates() {
    const double last = self.hitTimeCatch.get(gs);
    // The stamp is set in firstLabel, so a parried or guarded blow does not open this window. With
    // a stamp at 1000, a blow at 1049 is refused and one at 1050 is judged.
    if (!isNaN(last) && Clock::now() - last < kRehitMs) return false;
    if (self.isNoUnderAttack() || self.isJumpLineing) return false;
    const Value record = self.getCurrLabelObj();
    if (record.isAbsent() || record.opt("nca").truthy()) return false;
    // The box asks for a least horizontal speed of the fighter, in design units. A fighter without
    // move logic counts as speed 0, so any positive limit refuses the blow.
    if (h_o.opt("moveSpeedCheck").isPresent()) {
        const double speed = self.zml ? self.zml->xp : 0;
        if (speed < h_o["moveSpeedCheck"].toNumber() * Util::powerScale) return false;
    }
    // A dead fighter gets no reaction. A counting blow still reaches modifyHP, and a touch that
    // does not count has no effect.
    if (self.isDie) {
        if (!h_o.opt("nhc").truthy() && !isNoHitCheck) self.modifyHP(-1, p);
        return false;
    }

    // A rider-breaking blow kills a mount outright.
    if (self.clipProperty("dieNum").toNumber() >= 2) {
        // Two ways lead to die(): a label that starts with 破骑 while the fighter moves faster than
        // the limit, or another label whose clip lists 破骑 in its other property. There is no
        // return after die(), so the remaining gates and rules still run.
        const bool isBreaker = gs->getCurrLabel().starts_with("破骑");
        const double speed = self.zml ? self.zml->xp : 0;
        const Value other = Util::formatParams(gs->clipProperty("other"));
        if ((isBreaker && speed > kRiderSpeed * Util::powerScale) || (!isBreaker && other.has("破骑")))
            self.die();
    }

    if (onHit.isRecord()) {
        const Value least = onHit.opt("hitMinLen");
        // hitMinLen is a least distance in design units: a blow from nearer than that is refused.
        if (least.isPresent() && least.toNumber() * Util::powerScale > self.getJuli(gs)) return false;
        if (onHit.opt("checkCD").isPresent()) {
            // An unset startCD becomes 0, so the time since it is the whole of now and the check
            // passes for any checkCD up to that.
            if (onHit.opt("startCD").isAbsent()) onHit.set("startCD", 0);
            if (now - onHit["startCD"].toNumber() < onHit["checkCD"].toNumber()) return false;
        }
    }
    return true;
}

// Runs before the shortcuts, the parry and the guard, so those blows are recorded on both sides as
// well.
void RMBasicPerson::HitRules::noteAttacker() {
    const Ref<ZGameSprite> target(&self);
    // An attacker that is holding its current victim keeps it as currHited. Otherwise the new
    // target takes that place.
    if (!gs->isCurrHited() || gs->currHited()->p_zgs() != gs) gs->setCurrHited(target);

    // The attacker ends on contact. It tries the box's gotoLabel, then 销毁, and is disposed at once
    // only when it has neither. completeDispose is set first, so that it is already in place when
    // the closing label starts.
    if (h_o.opt("ttd").truthy()) {
        gs->completeDispose = true;
        const std::string next = onHit.opt("gotoLabel").str();
        if (!next.empty() && gs->getIsExistLabel(next)) {
            // The label is not started again if it already plays, so a second contact cannot
            // prolong the ending.
            if (gs->getCurrLabel() != next) gs->gotoPlayLabel(next);
        } else if (gs->getIsExistLabel("销毁")) {
            gs->gotoPlayLabel("销毁");
        } else {
            gs->dispose();
        }
    }
    if (h_o.opt("hitTurnDirect").truthy()) gs->turnDirection();

    gs->lastAttackGS = target;
    gs->attackGS = target;
    gs->lastAttackHO = h_o;
    gs->lastAttackTime = ZSetTimeout::localNow();
    self.lastUnderAttackGS = gs;
    self.lastUnderAttackUO = u_o;
}

// Returns true when the blow is used up without a reaction of the fighter. The struck box's own
// clip is asked first, then immunity, the grab flags, the reflection, and last the touches that do
// not count.
bool RMBasicPerson::HitRules::takesShortcut() {
    const auto zm = u_o.opt("zm").as<ZClip>();
    const std::string ttl = u_o.opt("ttl").str();
    // The struck box can name a clip and a label of it. That clip then takes the blow in the
    // fighter's place.
    if (zm && !ttl.empty() && zm->getIsExistLabel(ttl)) {
        zm->gotoPlayLabel(ttl);
        if (const auto actor = Value(zm).as<ZGameSprite>()) {
            actor->setIsNoUnderAttack(true);
            // Added after the jump to ttl, so an event sent during that jump does not reach the
            // listener and end the immunity at once.
            actor->addEventListener(EVENT_GOTOPLAYLABEL, Function(actor, &ZGameSprite::noUnderAttackFin));
        }
        return true;
    }
    if (checkOI("无敌", u_o)) return true;
    const bool isHeldByAttacker = self.pzm && self.pzm.get() == static_cast<ZClip*>(gs.get());
    // The two flags are opposites. 抓投不打击 spares the fighter that the attacker holds, and 抓投打击
    // strikes nobody but that one.
    if (oi("抓投不打击") && isHeldByAttacker) return true;
    if (oi("抓投打击") && !isHeldByAttacker) return true;
    if (reflectsProjectile()) return true;

    // A touch that does not count only plays its effects. A box with a truthy p goes through all
    // the rules even so.
    if ((h_o.opt("nhc").truthy() || isNoHitCheck) && !h_o.opt("p").truthy()) {
        self.playDUE(h_o, gs, p);
        return true;
    }
    return false;
}

// A lasting effect that bats projectiles back.
bool RMBasicPerson::HitRules::reflectsProjectile() {
    // Only an attacker whose name contains 道具 can be reflected, and only while the effect list ebl
    // keeps a 道具反弹 entry.
    if (!text::contains(gs->name, "道具") || !self.ebl) return false;
    const Value keep = self.ebl->checkKeep("道具反弹");
    if (keep.isAbsent()) return false;

    if (const auto clip = keep.opt("zm").as<ZClip>(); clip && clip->getIsExistLabel("挨打"))
        clip->gotoPlayLabel("挨打");
    gs->setGroup(self.group());
    const auto motion = gs->zml;
    // Without move logic there is nothing to turn, but the blow still counts as reflected, as the
    // projectile has already changed to the fighter's group.
    if (!motion) return true;
    if (motion->autoRotation) {
        // A random share of 0.5 adds 0.9π + 0.15π = 1.05π.
        gs->setRotation(gs->rotation() + kReflectTurn + kReflectSpread * Random::next());
        // Copied before fr changes sign, so that the record the motion holds is not altered by
        // this write.
        const Value options = motion->op.isRecord() ? motion->op.shallowCopy() : Value::record();
        options.set("fr", -options.opt("fr").numberOr(0));
        motion->setMovie(motion->srcXP, motion->srcYP, motion->srcGravity, motion->srcForce, 1, true,
                         options);
    } else {
        // A projectile that does not rotate with its path is mirrored instead. It starts again
        // from its launch values, not its current speed: srcXP 12 becomes -12 and the vertical
        // part stays.
        motion->setMovie(-motion->srcXP, motion->srcYP, motion->srcGravity, motion->srcForce);
    }
    return true;
}

// Returns true when the parry ends the blow. The attacker's recoil comes first and does not depend
// on whether the fighter parries.
bool RMBasicPerson::HitRules::parries() {
    if (!oi("无视格挡")) {
        const Value htl = u_o.opt("htl");
        const std::string recoil = htl.truthy() ? htl.str() : "";
        if (!recoil.empty()) {
            // An attacker that has 反格挡 plays it in place of the plain 弹刀. Other recoil labels are
            // used as named, if its clip has them.
            if (recoil == "弹刀" && gs->getIsExistLabel("反格挡")) {
                gs->forcePlayLabel("反格挡");
            } else if (gs->getIsExistLabel(recoil)) {
                gs->forcePlayLabel(recoil);
            }
        }
    }
    // A fighter that is already reeling from a blow cannot parry the next one.
    if (!checkOI("格挡", u_o) || self.isUnderAttack()) return false;

    const Ref<ZGameSprite> target(&self);
    // A blow that ignores parries makes the fighter recoil. It ends here only if the box also has
    // 格挡弹刀; otherwise the guard and the unguarded rules still judge it.
    if (oi("无视格挡")) {
        if (has("弹刀")) target->forcePlayLabel("弹刀");
        return oi("格挡弹刀");
    }
    self.clearHitNum();
    if (h_o.opt("ohac").truthy()) {
        // With 道具格挡 the projectile turns back at once. Without it the projectile is stopped,
        // returns after the delay, and the fighter plays its ordinary parry below.
        if (has("道具格挡")) {
            gs->propTurnBack(target);
            target->forcePlayLabel("道具格挡");
            return true;
        }
        if (gs->zml) gs->zml->stopMove();
        ZSetTimeout::setTimeout(Function(gs, &ZGameSprite::propTurnBack), kParryReturnMs, Value(target));
    }
    const std::string ttl = u_o.opt("ttl").str();
    target->forcePlayLabel(!ttl.empty() && has(ttl) ? ttl : "格挡");
    return true;
}

// A level of -1 stands for a missing option. The guard holds only when its level is above the
// break level: guard 2 holds against 1 and fails against 2.
bool RMBasicPerson::HitRules::guards() {
    const int guardLevel = getOILevel("防御", u_o);
    int breakLevel = getOILevel("破防", h_o);
    if (breakLevel == -1) {
        breakLevel = getOILevel("破防弹刀", h_o);
        // 破防弹刀 does not get through a guard. Guard 2 against level 2 resets the break level to -1,
        // and 2 > -1 holds. Its effect is the recoil chosen in counterOrGuardSpark.
        if (guardLevel >= 0 && guardLevel <= breakLevel) breakLevel = -1;
    }
    if (guardLevel < 0 || guardLevel <= breakLevel) return false;

    self.clearHitNum();
    const Value hit = payload(nullptr);
    hit.set("weightBl", kNaN);
    if (onHit.opt("hsn").isPresent()) hit.set("hitNum", onHit["hsn"]);
    counterOrGuardSpark(hit, guardLevel, breakLevel);
    return true;
}

void RMBasicPerson::HitRules::counterOrGuardSpark(const Value& hit, int guardLevel, int breakLevel) {
    const Ref<RMBasicPerson> target(&self);
    const auto scene = ZWorld::instance;
    // True means that the fighter answers with a counter. It is stopped here, and hitFin, the
    // callback of the effect below, sets it going again.
    if (self.checkUnderAttack(hit)) {
        self.stop();
        if (isFollowed() && scene && !scene->isStoryCameraScale) {
            scene->cameraScale2(kCounterZoom, kZoomTime, kZoomTime);
            ZSetTimeout::setTimeout(Function(target, &RMBasicPerson::backCamera), kCounterZoomBackMs);
        }
        // isDF marks a counter for hitFin, which makes an attacker on the ground recoil and
        // resumes the fighter without a launch.
        const Value counter = Value::record(
            {{"o", h_o}, {"cl", Value(self.getCurrLabel())}, {"isDF", true}, {"gs", Value(gs)}});
        const auto effect = make<HitEffectLogic>();
        const auto clip = effect->start(gs, h_o, target, u_o, Function(target, &RMBasicPerson::hitFin),
                                        counter, 1, 0, "顶招", 1, 15, p);
        if (clip && self.parent()) {
            clip->setPosition(p);
            self.parent()->addChild(clip);
        }
        return;
    }

    const double shown = self.pFYCatch.get(gs);
    // The return skips the spark, the labels and the event, yet the blow stays guarded. With a
    // spark at 5000, a blow at 5200 shows nothing and one at 5300 shows the next.
    if (!isNaN(shown) && now - shown < kGuardSparkMs) return;
    self.pFYCatch.set(gs, now);
    const auto effect = make<HitEffectLogic>();
    // No callback and no record are passed, because a plain guard does not stop the fighter and
    // nothing has to be resumed.
    if (const auto clip = effect->start(gs, h_o, target, u_o, {}, {}, 1, 0, "防御", 3, 0, p);
        clip && self.parent()) {
        clip->setPosition(p);
        self.parent()->addChild(clip);
    }
    if (gs->getIsExistLabel("被防御")) gs->forcePlayLabel("被防御");
    if (!self.isUnderAttack()) {
        // How far the guard is above the break. Guard 3 against 2 gives 1, a narrow hold that ends
        // in 弹刀. Guard 3 against 1 gives 2 and goes to ttl or 防御挨打. No break level counts as 0.
        const int margin = breakLevel < 0 ? 0 : guardLevel - breakLevel;
        const std::string ttl = u_o.opt("ttl").str();
        if (margin == 1 || (margin < 1 && oi("破防弹刀") && has("弹刀"))) {
            target->forcePlayLabel("弹刀");
        } else if (!ttl.empty()) {
            target->forcePlayLabel(ttl);
        } else if (has("防御挨打")) {
            target->forcePlayLabel("防御挨打");
        }
    }
    self.dispatchEventWith(EVENT_UNDER_ATTACK, false, hit);
}

// The blow lands. A bounced blade returns before holdAndScreen, so it brings no event, armour,
// grab or hit-stop, though its effects have played and its time is stamped.
void RMBasicPerson::HitRules::unguarded() {
    strikeThrough();
    firstLabel();
    if (bouncesBlade()) return;

    holdAndScreen();
    if (!h_o.opt("past").truthy() && self.p_zgs() == gs) {
        // An attacker that strikes its own captive with a box that is no grab lets it go. The 0 is
        // a mark: decideArmour drops the armour when it sees it.
        self.parentHitTime = 0;
        self.cancelPastFun();
    }
    chooseLabel();
    decideTurnAndGrab();

    const Value hit = payload(label.empty() ? Value(nullptr) : Value(label));
    guard("EVENT_UNDER_ATTACK:", [&] { self.dispatchEventWith(EVENT_UNDER_ATTACK, false, hit); });
    // A listener may have disposed the fighter, and the steps below would then work on a dead
    // object.
    if (self.isDispose()) return;

    decideArmour();
    react();
    if (self.isDispose() || isEvaded) return;

    shakeScreen();
    countHitStop();
    grabOrDepth();
}

// What the blow does before any label: its effects, a broken armour, a grab it ignores.
void RMBasicPerson::HitRules::strikeThrough() {
    self.playEffectDUE(u_o, p);
    self.playEffectDAPE(h_o, gs, h_o);
    // Taking away the whole maximum empties the gauge at one stroke, whatever it held.
    if (oi("破甲") && self.btl && !self.btl->force()) self.btl->modifyNum(-self.maxBatiNum);
    if (oi("无视抓投") && self.p_zgs()) {
        // Read before cancelPast(), which clears p_zgs.
        const Ref<ZGameSprite> holder = self.p_zgs();
        if (holder->getIsExistLabel("弹刀")) holder->forcePlayLabel("弹刀");
        self.cancelPast();
    }
}

// The weights, and the hurt label and spark that the box's flags ask for first.
void RMBasicPerson::HitRules::firstLabel() {
    // For a projectile its user is weighed, so a light arrow hits with the weight of the one who
    // sent it.
    const Ref<ZGameSprite> weigher = gs->prop_user ? gs->prop_user : gs;
    // A ratio of 1.8 becomes 1.2, and a box speed of -20 then launches at -24.
    weight = std::clamp(self.getWeightBl(weigher), 0.0, kMostWeight);
    self.hitTimeCatch.set(gs, Clock::now());

    // Later lines override earlier ones, so 击落 wins over 挨打2 and 击退2. Whether the clip has the
    // label is settled in chooseLabel.
    label = "挨打";
    if (oi("挨打2") && has("挨打2")) {
        label = "挨打2";
    } else if (oi("击退2")) {
        label = has("击退2") ? "击退2" : "击退";
    }
    spark = self.defaultHitEffect;
    if (oi("击落")) label = "击落";
    if (oi("冲撞")) spark = "打击效果";
}

// A blow that bounces off a fighter on its feet that is not already down.
bool RMBasicPerson::HitRules::bouncesBlade() {
    const Value record = self.getCurrLabelObj();
    // Within a reaction only the light labels 挨打 and 击退 may change into a bounce, so a bounce
    // cannot lift a fighter out of a knock-down.
    const bool isStaggerable = !self.isUnderAttack() || current() == "挨打" || current() == "击退";
    if (!oi("弹刀") || oi("无视格挡") || record.opt("forceBT").truthy() || !has("弹刀") || self.isFly() ||
        !isStaggerable)
        return false;
    self.forcePlayLabel("弹刀");
    return true;
}

void RMBasicPerson::HitRules::shakeScreen() const {
    if (onHit.opt("sp").isAbsent() || onHit.opt("sy").isAbsent()) return;
    // Divided by the world's scale to offset the camera zoom: at scale 2 the shake is given half
    // the strength.
    if (const auto scene = ZWorld::instance)
        scene->shake(onHit["sy"].toInt(), 1, onHit["sp"].toNumber() * Util::powerScale / scene->bgScale());
}

// The hit-stop steps, when the blow's record gave none: the attacker's own, else its clip's.
void RMBasicPerson::HitRules::countHitStop() {
    // Read in any case: a property text of the attacker's clip is kept as a record from its first blow on.
    const Value property = propertyRecordOf(gs);
    if (hasSteps) return;
    // The order is the box's hsn, the attacker's g_asn, its clip's asn, and last the default,
    // which is written to the property for later blows.
    if (!isNaN(gs->g_asn)) {
        steps = toInt(gs->g_asn);
    } else {
        if (property.opt("asn").isAbsent()) property.set("asn", kDefaultHitStopSteps);
        steps = property["asn"].toInt();
    }
    hasSteps = true;
}

// What the blow's record holds for after the hit-stop, and for the screen.
void RMBasicPerson::HitRules::holdAndScreen() {
    // Cleared first, or the hold of an earlier blow would be applied again by a box without an
    // onHit record.
    self.onHitHostTime = kNaN;
    self.isHON = false;
    if (!onHit.isRecord()) return;

    if (!self.isContralStart) self.onHitHostTime = onHit.opt("host").numberOr(kNaN);
    self.onHitTime = now;
    self.isHON = h_o.opt("hon").truthy();
    self.honpl = h_o.opt("honpl").str();
    // honpl is the label played after the hold, and it obeys the same weight rule as the hurt
    // label in weighKnockDown.
    if (isKnockDown(self.honpl) && weight < kKnockDownWeight) {
        Log::debug("虽然是" + self.honpl + "但是因为体重相差太大，不能成功");
        self.honpl = has("击退") ? "击退" : "挨打";
    }
    if (onHit.opt("hsn").isPresent()) {
        steps = onHit["hsn"].toInt();
        hasSteps = true;
    }
    const auto scene = ZWorld::instance;
    if (!isFollowed() || !scene) return;
    screen = onHit.opt("s_e").toInt();
    if (screen == 1 || screen == 2) scene->fanxiang(true);
    if (const std::string full = h_o.opt("hit_m").str(); !full.empty()) self.playHitEffect(full);
    if (onHit.opt("hit_c").isPresent()) {
        // Makes hitFin restore the camera. The timer below covers a blow that starts no hit effect
        // of its own.
        screen = 1;
        if (!scene->isStoryCameraScale) {
            scene->cameraScale2(onHit["hit_c"].toNumber(), kZoomTime, kZoomTime);
            ZSetTimeout::setTimeout(Function(Ref<RMBasicPerson>(&self), &RMBasicPerson::backCamera),
                                    kHitZoomBackMs);
        }
    }
}

void RMBasicPerson::HitRules::chooseLabel() {
    // On the ground the box's ual comes first, then 击退, then 击倒. In the air a plain 挨打 becomes 击倒,
    // as the fighter has no footing. 击飞 below overrides them all.
    if (!self.isFly()) {
        const std::string ual = h_o.opt("ual").str();
        if (!ual.empty() && has(ual)) {
            label = ual;
        } else if (oi("击退")) {
            label = "击退";
        } else if (oi("击倒")) {
            label = "击倒";
        }
    } else if (label == "挨打") {
        label = "击倒";
    }
    if (oi("击飞")) label = "击飞";
    // A fighter on the ground stays there: 击退 during 躺 becomes 击倒落地, while 击飞 still lifts it.
    if (isLying(current()) && !label.starts_with("击飞") && !label.starts_with("击倒")) label = "击倒落地";

    // The clip lacks the label. A missing 击飞 tries 击退, then 击倒, then 挨打, and ends empty if none
    // exists. Whichever is found, the grab is off.
    if (!has(label)) {
        isGrabAllowed = false;
        if (!isKnockDown(current())) {
            label = isKnockDown(label) ? "击退" : "挨打";
            if (!has(label) || self.isFly()) label = "击倒";
        }
        if (!has(label) && has("挨打")) label = "挨打";
        if (!has(label)) label.clear();
    }
}

void RMBasicPerson::HitRules::decideTurnAndGrab() {
    // A fighter's own projectile does not turn it round.
    const bool isOwner = gs->prop_user.get() == &self;
    if (!label.empty() && !isOwner) {
        const bool isSameWay = self.gameDirection() == gs->gameDirection();
        if (h_o.opt("hd").isPresent()) {
            // With "1" a fighter that faces the same way as the attacker is turned, so the two end
            // up face to face. Any other value does the reverse.
            isTurned = h_o["hd"] == "1" ? isSameWay : !isSameWay;
        } else if (!isPoint) {
            // Goes by position, so that the fighter faces the attacker. With the attacker at x 300
            // and the fighter at 200 facing -1, it turns. Equal x counts as the lower side.
            isTurned = (gs->x() > self.x() && self.gameDirection() == -1) ||
                       (gs->x() <= self.x() && self.gameDirection() == 1);
        } else {
            isTurned = isSameWay;
        }
    }
    const Ref<ZGameSprite> target(&self);
    if (weight < kGrabWeight || self.isBinding) isGrabAllowed = false;
    // An attacker that already holds somebody else has no hand free.
    if (gs->pastArr.size() == 1 && gs->pastArr.front() != target) isGrabAllowed = false;
    if (!gs->pastEnable(target)) isGrabAllowed = false;
    if (h_o.opt("hnd").truthy() || self.isNoHitTurnDirect) isTurned = false;
}

// Super armour for this blow, rule by rule; a later rule overrides an earlier.
void RMBasicPerson::HitRules::decideArmour() {
    const double wall = Clock::now();
    const bool isPast = h_o.opt("past").truthy();
    // Keeps a rapid series on a held fighter from restarting its label. The stamps are renewed
    // below at each blow, so the window runs from the last one.
    if (!isNaN(self.pHitTime) && wall - self.pHitTime < kHeldRehitMs && self.pHitGs == gs && self.p_zgs() &&
        !h_o.opt("p").truthy())
        self.isRigidBody = true;
    self.pHitTime = wall;
    self.pHitGs = gs;

    // Frees the fighter before the armour is weighed and before grabOrDepth, so the blow may set a
    // new grab.
    if (oi("无视束缚")) {
        self.cancelPast();
        self.unBind();
    }
    if (oi("无视霸体")) {
        // Ignoring armour has a limit too: a light blow that cannot grab leaves the flag as it
        // was.
        if (isGrabAllowed || weight > kKnockDownWeight) self.isRigidBody = false;
    } else if (self.isBufferRigidBody()) {
        self.isRigidBody = true;
    } else if (!isGrabAllowed && !isPast) {
        const bool hasGauge = self.btl && !self.btl->force();
        self.isRigidBody = hasGauge;
        // Armour also drops the label meant for after the hold, so delayHostPlay just resumes the
        // fighter.
        if (hasGauge) self.honpl.clear();
    }
    if (self.isForceRighdBody) self.isRigidBody = true;
    // Stands after isForceRighdBody, so forceWeak wins when both are set.
    if (self.forceWeak) self.isRigidBody = false;

    if (onHit.opt("xy").isPresent()) {
        self.isRigidBody = false;
        self.xuanyun(onHit["xy"].toNumber());
    } else {
        const bool isKept = self.ebl && self.ebl->checkKeep("霸体").isPresent();
        // A kept 霸体 does not protect from a grab that is allowed. The parry labels and a skill
        // with bati "2" do.
        if ((isKept && (!isPast || !isGrabAllowed)) ||
            isAnyOf(current(), {"格挡", "格挡反击", "挡反", "挡反攻击"}) ||
            self.currSkillObj().opt("bati") == "2")
            self.isRigidBody = true;
    }
    // The 0 is set in unguarded() when the attacker lets its captive go.
    if (self.parentHitTime == 0 || gs->ignoreRigidBody) self.isRigidBody = false;
    if (oi("霸体")) self.isRigidBody = true;
    if (self.getCurrLabelObj().opt("forceBT").truthy()) self.isRigidBody = true;
    // Last on purpose, so that 真无视霸体 beats every rule above.
    if (oi("真无视霸体")) self.isRigidBody = false;
}

void RMBasicPerson::HitRules::react() {
    // Armour, an empty label or the attacker's own hold keep the current label. The turn is then
    // made only if the fighter was already reeling.
    if (self.isRigidBody || label.empty() || self.p_zgs() == gs) {
        if (isTurned && self.isUnderAttack()) self.turnDirection();
        return;
    }
    weighKnockDown();
    keepDownOrFallBack();
    const bool isHeldByOther = self.p_zgs() && self.p_zgs() != gs;
    if (!isHeldByOther && isTurned) self.turnDirection();

    // Only after the label is settled, because a variant's name would no longer match the tests
    // for 挨打 above.
    if (label == "挨打") pickHurtVariant();
    self.underAttackTime = now;
    self.forcePlayLabel(label);
    // The label just played made the fighter unhittable, so the blow missed. run() then ends
    // without grab or hit-stop.
    if (self.isNoUnderAttack()) {
        self.playEffectDUE(h_o, p);
        isEvaded = true;
    }
}

// Too light a blow knocks nobody down; one that does gives its box the launch speeds.
void RMBasicPerson::HitRules::weighKnockDown() {
    if (weight < kKnockDownWeight && isKnockDown(label)) {
        Log::debug("虽然是" + label + "但是因为体重相差太大，不能成功");
        label = has("击退") ? "击退" : "挨打";
    }
    if (!isKnockDown(label)) return;
    // Written onto the shared box: its later blows keep these speeds.
    if (!onHit.isRecord()) {
        onHit = Value::record();
        h_o.set("onHit", onHit);
    }
    // Unset speeds get defaults before the weight is applied. 击飞 at weight 0.8 launches with -20 ×
    // 0.8 = -16.
    if (onHit.opt("hox").isAbsent()) onHit.set("hox", label == "击倒" ? -15 : -20);
    if (onHit.opt("hoy").isAbsent()) onHit.set("hoy", -20);
}

// A fighter that is down, or on its way down, stays so; a label that the clip lacks falls back.
void RMBasicPerson::HitRules::keepDownOrFallBack() {
    if (label == "挨打" || label == "击退") {
        if (isAnyOf(current(), {"起身", "躺", "击倒落地", "击飞落地"})) {
            label = "击倒落地";
        } else if (isAnyOf(current(), {"击倒", "击飞", "击落"})) {
            // A light blow in mid-fall repeats the fall label, so the fighter does not stand up in
            // the air.
            label = current();
        }
    }
    if (has(label)) return;
    // The first of the three that the clip has wins. With none of them the label stays unchanged.
    for (const std::string_view fallback : {"挨打", "击倒", "击飞"}) {
        if (has(Text(fallback))) {
            label = fallback;
            return;
        }
    }
}

// A cut from above or below has its own hurt labels; else one of the clip's hurt variants.
void RMBasicPerson::HitRules::pickHurtVariant() {
    const std::string& blade = gs->daoguangMcName;
    if (blade == "下劈" && has("挨打下劈")) {
        label = pickOf(self.aidaXPArr, "挨打下劈");
    } else if (blade == "上挑" && has("挨打上挑")) {
        label = pickOf(self.aidaSTArr, "挨打上挑");
    }
    // Skipped when a directional label was chosen above. Without variants the plain 挨打 stays.
    if (label == "挨打" && !self.aidaArr.empty()) label = pickOf(self.aidaArr, "挨打");
}

void RMBasicPerson::HitRules::grabOrDepth() {
    const Ref<RMBasicPerson> target(&self);
    bool isFirstGrab = false;
    const auto layer = self.parent();
    if (h_o.opt("past").truthy() && isGrabAllowed && !self.isRigidBody && !self.isNoHitIndex) {
        // Read before past(), which fills both the fighter's holder and the attacker's list.
        isFirstGrab = !self.p_zgs() && gs->pastArr.empty();
        if (!self.past(h_o, gs)) Log::debug("没有抓成功");
        const auto attackerLayer = gs->parent();
        if (layer && attackerLayer && attackerLayer->getChildIndex(gs) > layer->getChildIndex(target))
            layer->setChildIndex(target, layer->numChildren() - 1);
        if (h_o.opt("nhc").truthy() || isNoHitCheck) return;
        if (!self.p_zgs()) isFirstGrab = false;
    } else if (!self.p_zgs() && !self.isNoHitIndex && layer && layer == gs->parent() &&
               gs->defaultDepth < self.defaultDepth) {
        // The depth values and the child order are exchanged together, or a later sort by depth
        // would undo the swap. The attacker ends with the greater depth.
        std::swap(gs->defaultDepth, self.defaultDepth);
        layer->swapChildren(gs, target);
        self.flushBindDisplay();
        gs->flushBindDisplay();
    }
    // The armour was decided for this blow alone and must not carry over to the next.
    self.isRigidBody = false;

    const Value record = Value::record({{"o", h_o},
                                        {"cl", label.empty() ? Value(nullptr) : Value(label)},
                                        {"gs", Value(gs)},
                                        {"s_e", screen},
                                        {"h_c_b", onHit.opt("h_c_b")},
                                        {"weightBl", weight}});
    // With a stop at 5000 and num 4, a blow at 5060 with 3 steps adds nothing, while one with 5
    // starts a new stop.
    if (!isNaN(self.parentHitTime) && now - self.parentHitTime < kHitStopCoverMs && self.hel &&
        self.hel->num >= steps)
        return;
    if (isFirstGrab && getOILevel("粘贴震颤", h_o) >= 0 && getOIObj("粘贴震颤", h_o).isPresent())
        steps = getOILevel("粘贴震颤", h_o);
    hitStop();

    const auto effect = make<HitEffectLogic>();
    self.hel = effect;
    const auto clip = effect->start(gs, h_o, target, u_o, Function(target, &RMBasicPerson::hitFin), record,
                                    steps, 0, spark);
    // Stops the grab's release clock during the hit-stop. hitFin starts it again for a fighter
    // that is still held.
    ZSetTimeout::clearTimeout(Function(target, &ZGameSprite::cancelPastFun));
    if (clip) placeSpark(clip);
    // The hold of an earlier blow is still waiting. Left alone, delayHostPlay would set the
    // fighter moving in the middle of this stop.
    if (self.delayWaitID != -1) {
        ZSetTimeout::clearTimeout(self.delayWaitID);
        self.delayWaitID = -1;
    }
}

// Both freeze: the target here, the attacker in the hit effect.
void RMBasicPerson::HitRules::hitStop() {
    self.parentHitTime = now;
    self.setHitStop(true);
    self.stop(false);
    if (self.zml) self.zml->stopMove();
    for (const auto& child : self.childClips())
        if (child->getIsExistLabel("挨打")) child->gotoPlayLabel("挨打");
}

void RMBasicPerson::HitRules::placeSpark(const Ref<ZClip>& effect) {
    const auto layer = self.parent();
    if (!layer) return;
    if (text::contains(gs->name, "道具")) {
        effect->setPosition(gs->x(), gs->superY());
        effect->setRotation(gs->rotation());
    } else {
        const double stray = kSparkStray * Util::powerScale * self.jScale();
        // Strays to larger x and smaller y only. With a stray of 100 and shares of 0.5 and 0.2,
        // the spark shifts by +50 and -20.
        effect->setPosition(p.x + Random::next() * stray, p.y - Random::next() * stray);
    }
    layer->addChild(effect);
    self.showOtherUnderAttackEffect(effect->x(), effect->y(), h_o);

    const auto blood = effect->getChildByName("血花");
    if (!blood) return;
    const Value property = self.mcObj().opt("property");
    if (Util::isHexie()) {
        // Only made invisible, whereas ab below also removes the clip. Without a property the
        // blood keeps the colour it was drawn in.
        blood->setAlpha(0);
    } else if (property.isPresent()) {
        const Value own = property.isRecord() ? property : Util::formatParams(property);
        if (own.opt("ab").truthy()) {
            blood->setAlpha(0);
            blood->removeFromParent();
        } else if (const auto clip = blood.as<ZClip>()) {
            clip->setColor(own.opt("bc_col").isPresent() ? toUint(own["bc_col"].toNumber()) : kBloodRed);
        }
    }
}

// Touches that do not count.

void RMBasicPerson::playDUE(const Value& h_o, const Ref<ZGameSprite>& gs, Point /*p*/) {
    // The text comes from due, looked up first if it starts with 配置:, and from oi only when due is
    // absent. A due that is present but empty plays nothing.
    std::string str = h_o.opt("due").str();
    if (str.starts_with("配置:")) str = Util::getPeizhi(str).value_or("");
    if (h_o.opt("due").isAbsent()) str = h_o.opt("oi").str();
    if (str.empty()) return;
    // The whole text is then read as binding parameters, and no effects are played from it.
    if (text::contains(str, "束缚逻辑")) {
        bindCheck(str, gs);
        return;
    }
    const auto pieces = text::split(str, ";");
    const Value place = Value::record({{"x", x()}, {"y", y()}});
    // Played from last to first, at the fighter's position and not at the hit point.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        playEffectByStr(*piece, gs, h_o, false, place);
}

void RMBasicPerson::bindCheck(std::string_view params, const Ref<ZGameSprite>& gs) {
    // A bound fighter keeps its first binding until it is freed.
    if (isBinding) return;
    bindLogicByObj(Util::formatParams(Value(params)), gs);
}

}  // namespace quorin
