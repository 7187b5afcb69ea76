/*
 * Handles both sides of a strike, and fighters left standing still. On the attacker,
 * `checkHitedObject` decides whether a strike stands or is parried or guarded. On the one hit,
 * `hitLogic` picks a reaction label, starts the hit effect and leaves `hitFin` to launch the body
 * when that effect reports its end. `stop` arms a timer that `play` cancels; if it runs out, the
 * watchdog sets the fighter going again. The remaining overrides adjust landing, height, facing
 * and death around the base actor's own steps.
 */
#include <cmath>

#include "game/ai/ZAI.h"
#include "game/combat/HitEffectLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/FighterFacet.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

// The fighter's own answers to being stopped and hit: the stop watchdog, the attacker's side of guard and
// parry, the classic hit and grab reactions, and the overrides of landing, height and death.

namespace quorin {
namespace {

using C = BasicPerson;

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("play", &C::play)
                          .method("stop", &C::stop, {true})
                          .method("checkHitedObject", &C::checkHitedObject)
                          .method("hitLogic", &C::hitLogic, {{}, {}, {}, {}, false, 0, false})
                          .method("past", &C::past)
                          .method("onTouchFloor", &C::onTouchFloor)
                          .method("checkHitFloorAction", &C::checkHitFloorAction)
                          .property(
                              "jumpY", [](C& fighter) { return fighter.jumpY(); }, &C::setJumpY)
                          .method("die", &C::die)
                          .method("turnToTarget", &C::turnToTarget)
                          .method("fightStartJumpLine", &C::fightStartJumpLine);

/// A fighter left stopped this long (game clock) is brought back.
constexpr double kWatchdogMs = 5000;
/// Parry counters: strikes closer than this are not counted, and a longer pause starts the count again.
constexpr double kParryMinGapMs = 300;
constexpr double kParryResetMs = 2000;
/// The classic reaction's shakes, and its spark sizes.
constexpr int kLongShake = 8;
constexpr double kSmallSpark = 0.5;
constexpr double kLargeSpark = 0.8;
/// A fighter this far above its lane's ground line is put back on its lane when a fight starts.
constexpr int kLaneSlack = 2;

/// Design units on this screen, as the world scales them; nothing moves outside a world.
double scaled(double designUnits) {
    const auto scene = ZWorld::instance;
    return scene ? scene->formatPower(designUnits) : 0;
}

// `Parried` means the strike is over and the attacker has been sent into its deflected label;
// `Stands` lets the next test decide.
enum class Parry { Parried, Stands };

/// The classic finish of each reaction label: its default speeds, gravity, and whether it plays on.
struct ClassicFinish {
    std::string_view label;
    double hox;
    double hoy;
    double gravity;
    bool isResumed;
    // False only for "空翻", which is set playing again but given no speed.
    bool isLaunched = true;
};

// `hitFin` looks a row up by its label, so a label that `hitLogic` can choose needs a row here to
// get its finish.
constexpr ClassicFinish kClassicFinishes[] = {
    {"击飞", -50, 0, 0, false},    {"被投", 0, -45, 1.5, false},   {"击倒", -10, -40, 1.5, true},
    {"击退", -15, 0, 0, true},     {"蹲击退", -15, 0, 0, true},    {"击退2", -15, 0, 0, true},
    {"下段击退", -15, 0, 0, true}, {"空翻", 0, 0, 0, true, false}, {"被空投", 0, 40, 0, false},
};

}  // namespace

struct BasicPerson::HitAnswers : FighterFacet {
    using FighterFacet::FighterFacet;

    void watchdog();
    Parry parryTest(Key key, const Value& o, const Value& h_o, const Ref<ZGameSprite>& gs);
    void faceAttacker(const Ref<ZGameSprite>& gs) const;
    void stopMotion() const;

    /// The stop watchdog's timer; 0 while there is none.
    int watchdogTimer = 0;
};

// The stop watchdog.

void BasicPerson::stop(bool isStopChild) {
    ZGameSprite::stop(isStopChild);
    // Each stop replaces the timer of the one before, so the wait counts from the latest: stops at
    // 0 and 3000 ms let the watchdog run at 8000 ms.
    if (hitAnswers_->watchdogTimer != 0) ZSetTimeout::clearTimeout(hitAnswers_->watchdogTimer);
    hitAnswers_->watchdogTimer =
        ZSetTimeout::setTimeout(hitAnswers_->bind(&HitAnswers::watchdog), kWatchdogMs);
}

void BasicPerson::play() {
    if (hitAnswers_->watchdogTimer != 0) ZSetTimeout::clearTimeout(hitAnswers_->watchdogTimer);
    hitAnswers_->watchdogTimer = 0;
    ZGameSprite::play();
    if (delayHitPlay.empty()) return;
    // A copy is handed on, so that the member itself is not moved from.
    std::string label = delayHitPlay;
    forcePlayLabel(std::move(label));
}

void BasicPerson::HitAnswers::watchdog() {
    // This timer has just fired. Its id is forgotten first, so that the `play` below does not try
    // to clear it.
    watchdogTimer = 0;
    const auto scene = ZWorld::instance;
    if (!scene || scene->isStop) return;
    // In these states standing still is legitimate or no longer matters. The timer is not armed
    // again here; the next `stop` does that.
    if (fighter.isPlay() || fighter.isDispose() || fighter.pzm || fighter.isDie || fighter.hitStop()) return;
    if (fighter.ai && !fighter.ai->isAutoStart) return;

    Log::debug("停止时间超时，当前动作:" + fighter.getCurrLabel() + " name:" + fighter.name, Log::ERROR);
    Log::debug(fmt::format("isJumpLineing:{} isFly:{}", fighter.isJumpLineing, fighter.isFly()), Log::ERROR);
    fighter.play();
    if (fighter.isFly()) {
        fighter.fallFun();
        return;
    }
    // The fighter's own landing label goes first, since an action step may have changed it; the
    // current label's record is the fallback.
    std::string landing = fighter.f_label();
    if (landing.empty()) landing = fighter.getCurrLabelObj().opt("f_label").str();
    if (!landing.empty()) fighter.forcePlayLabel(landing);
}

// The attacker's side of block, parry and guard.

bool BasicPerson::checkHitedObject(const Value& o, const Value& h_o, const Ref<ZGameSprite>& gs,
                                   int /*hitNum*/) {
    // Null when the target is no fighter; then being alive is enough to be tested.
    const auto defender = Value(gs).as<BasicPerson>();
    bool isReady = gs && !gs->isDie;
    if (isReady && defender) {
        const bool isDriven = defender->zc || (defender->ai && defender->ai->isStart);
        // The defender must be out of any reaction and hit hold, and be driven by the pad or a
        // started AI. Otherwise the strike stands, even against a guard.
        isReady = !defender->isUnderAttack() && defender->delayWaitID == -1 && isDriven;
    }
    if (!isReady) {
        Log::debug("不检测弹刀，因为不在状态");
        return true;
    }
    // "格挡" is tried first, and a parry there skips the "弹刀" test, so one strike cannot trigger
    // both.
    if (hitAnswers_->parryTest("格挡", o, h_o, gs) == Parry::Parried ||
        hitAnswers_->parryTest("弹刀", o, h_o, gs) == Parry::Parried) {
        checkHitGoto(h_o);
        return false;
    }
    if (checkOI("防御", o) && !checkOI("破防", h_o) && !checkOI("破防弹刀", h_o)) {
        checkHitGoto(h_o);
        return false;
    }
    return true;
}

// Counts strikes per defender and per key, and parries once the count reaches the level in `o`. At
// level 2, strikes at 0, 500 and 1000 ms make the counter, raise it to 1, and then to 2, which
// parries and sets it back to 0.
Parry BasicPerson::HitAnswers::parryTest(Key key, const Value& o, const Value& h_o,
                                         const Ref<ZGameSprite>& gs) {
    if (!fighter.getIsExistLabel("弹刀") || h_o.opt("nhc").truthy()) return Parry::Stands;
    if (!checkOI(key, o) || !checkIsFangyu(h_o, o) || checkOI("冲撞", h_o)) return Parry::Stands;

    // A level of 0 or below needs no counter: 0 <= 0 holds below, and the first strike is parried.
    const int threshold = std::max(getOILevel(key, o), 0);
    int count = 0;
    Value counter;
    if (threshold > 0) {
        if (!gs->pTandaoCatch.isRecord()) gs->pTandaoCatch = Value::record();
        const double now = ZSetTimeout::getNow();
        counter = gs->pTandaoCatch.opt(key);
        if (!counter.isRecord()) {
            gs->pTandaoCatch.set(key, Value::record({{"t", now}, {"n", 0}}));
            return Parry::Stands;
        }
        const double gap = now - counter["t"].toNumber();
        // Returns without moving `t`, so the gap runs from the last counted strike: after one at 0
        // ms, 200 ms is ignored but 400 ms counts.
        if (gap < kParryMinGapMs) return Parry::Stands;
        count = gap > kParryResetMs ? 0 : counter["n"].toInt() + 1;
        counter.set("n", count);
        counter.set("t", now);
    }
    if (threshold <= count) {
        if (counter.isRecord()) counter.set("n", 0);
        fighter.forcePlayLabel("弹刀");
        // The defender answers only when no label holds it, or when the holding label is its own
        // guard hit.
        if (gs->getIsExistLabel("防御反击") && (!gs->isHoleMovie || gs->getCurrLabel() == "防御挨打"))
            gs->forcePlayLabel("防御反击");
        return Parry::Parried;
    }
    // Below the level the attacker may still play its deflected label by chance, yet the strike
    // stands.
    if (gs->tandaoRand != 0 && Util::randomProbability(gs->tandaoRand)) fighter.forcePlayLabel("弹刀");
    return Parry::Stands;
}

void BasicPerson::checkHitGoto(const Value& h_o) {
    const Value onHit = h_o.opt("onHit");
    // One follow-up at a time: while `onHitObj` is set, further ones are turned away. It is set
    // before the timer starts, so a second strike in between finds it taken.
    if (onHitObj.isPresent() || onHit.opt("gotoLabel").isAbsent() || isCheckHitCD(onHit)) return;
    onHitObj = onHit;
    ZSetTimeout::setTimeout(Function(Ref<BasicPerson>(this), &ZGameSprite::delayOnHitCheck), 10, 0);
}

// The classic reaction.

void BasicPerson::HitAnswers::faceAttacker(const Ref<ZGameSprite>& gs) const {
    // Equal directions mean the attacker is behind its back or has passed it; turning makes the
    // two face opposite ways.
    if (fighter.gameDirection() == gs->gameDirection()) fighter.turnDirection();
}

void BasicPerson::HitAnswers::stopMotion() const {
    fighter.powerFrameObject = nullptr;
    if (fighter.zml) fighter.zml->stopMove();
}

// Runs on the fighter that is hit, with `gs` as the attacker. The `oi` code picks the label and
// the bounce; an unknown code leaves the fighter as it is.
void BasicPerson::hitLogic(const Value& h_o, const Ref<ZGameSprite>& gs, Point p, const Value& u_o,
                           bool /*isPoint*/, int /*hitNum*/, bool /*isNoHitCheck*/) {
    if (!gs) return;
    const Ref<BasicPerson> self(this);
    const Value onHit = h_o.opt("onHit");
    const int hst = onHit.opt("hst").intOr(0);
    const Function finish(self, &C::hitFin);
    const auto place = [&](const Ref<ZClip>& spark) {
        if (!spark || !parent()) return;
        spark->setPosition(p);
        parent()->addChild(spark);
    };

    // The guarding case: sparks, a shake and a short push back. No reaction label is forced and no
    // `hitFin` is passed, so the guard goes on.
    if (currType == 1 || currType == 2) {
        hitAnswers_->faceAttacker(gs);
        hel = make<HitEffectLogic>();
        const auto spark = hel->start(gs, h_o, self, u_o, {}, {}, kLongShake, 0, "防御");
        hel->setTimeScale(timeScale());
        place(spark);
        if (zml) zml->setMovie(scaled(-15), 0, 0, scaled(1));
        return;
    }

    // Design units until the end of the method, where all four numbers are scaled together.
    Value bounce = Value::record({{"yp", -10}, {"xp", 0}, {"gravity", 1}, {"force", 1}});
    const std::string code = h_o.opt("oi").str();
    std::string label;
    Ref<ZClip> spark;
    const auto react = [&](std::string chosen, int steps, int stopTime) {
        label = std::move(chosen);
        forcePlayLabel(label);
        hel = make<HitEffectLogic>();
        const Value record = Value::record({{"o", h_o}, {"cl", Value(label)}});
        spark = hel->start(gs, h_o, self, u_o, finish, record, steps, stopTime);
    };

    if (code == "1" || code == "3") {
        hitAnswers_->stopMotion();
        bounce.set("xp", code == "1" ? 5 : -5);
        hitAnswers_->faceAttacker(gs);
        label = code == "1" ? "击飞" : "击倒";
        forcePlayLabel(label);
        // Stopped after the label has begun, since the label has to be in place first. `hitFin`
        // plays it on, as the "击倒" row asks.
        if (code == "3") stop();
        hel = make<HitEffectLogic>();
        spark = hel->start(gs, h_o, self, u_o, finish, Value::record({{"o", h_o}, {"cl", Value(label)}}));
    } else if (code == "2") {
        hitAnswers_->stopMotion();
        react("被投", 4, 0);
    } else if (code == "4" || code == "5" || code == "6") {
        hitAnswers_->stopMotion();
        hitAnswers_->faceAttacker(gs);
        // These knock-backs have no bounce. The null reaches `boundObj_` below and clears what an
        // earlier hit left there.
        bounce = nullptr;
        // In the air all three codes give the somersault. On the ground the code decides, and for
        // "4" the held down key chooses the crouching variant.
        std::string chosen = "空翻";
        if (!isFly())
            chosen = code == "6" ? "下段击退" : code == "5" ? "击退2" : keyY == 1 ? "蹲击退" : "击退";
        forcePlayLabel(chosen);
        stop();
        label = chosen;
        hel = make<HitEffectLogic>();
        spark = hel->start(gs, h_o, self, u_o, finish, Value::record({{"o", h_o}, {"cl", Value(label)}}),
                           kLongShake, hst);
        if (spark && code != "5") spark->setScale(onHit.opt("hsn") == 0 ? kLargeSpark : kSmallSpark);
    } else if (code == "7") {
        // This throw exists only in the air; on the ground it returns before anything has changed.
        if (!isFly()) return;
        hitAnswers_->stopMotion();
        hitAnswers_->faceAttacker(gs);
        react("被空投", kLongShake, hst);
    } else {
        return;
    }
    // Without a spark the label has already been played, but the bounce, the shake and the time
    // scale of `hel` are left alone.
    if (!spark) return;

    if (bounce.isRecord())
        for (const Key key : {Key("xp"), Key("yp"), Key("gravity"), Key("force")})
            bounce.set(key, scaled(bounce[key].toNumber()));
    boundObj_ = bounce;
    const int shakes = onHit.opt("sy").intOr(0);
    if (shakes != 0)
        if (const auto scene = ZWorld::instance)
            scene->shake(shakes, timeScale(), onHit.opt("sp").numberOr(0) * Util::powerScale);
    hel->setTimeScale(timeScale());
    place(spark);
}

void BasicPerson::hitFin(const Value& record) {
    const std::string label = record.opt("cl").str();
    // Another label may have taken over during the hit-stop; its motion must not be overwritten by
    // this finish.
    if (isDispose() || getCurrLabel() != label) return;
    const Value onHit = record.opt("o").opt("onHit");
    for (const auto& end : kClassicFinishes) {
        if (end.label != label) continue;
        if (end.isResumed) play();
        // The strike's `hox` and `hoy` replace the row's speeds, while gravity comes from the row.
        // For "击倒" with only `hox` -30, the speeds are -30 and -40 and the gravity 1.5, each
        // scaled.
        if (end.isLaunched && zml)
            zml->setMovie(scaled(onHit.opt("hox").numberOr(end.hox)),
                          scaled(onHit.opt("hoy").numberOr(end.hoy)), scaled(end.gravity), 0);
        return;
    }
}

// Puts the grabbed fighter into the box that the holder `p_zgs` gives, before the base class takes
// over.
bool BasicPerson::past(const Value& pastObj, const Ref<ZGameSprite>& p_zgs) {
    if (pastObj.isAbsent() || !p_zgs) return ZGameSprite::past(pastObj, p_zgs);
    forcePlayLabel("击倒");
    stop();
    if (gameDirection() == p_zgs->gameDirection()) turnDirection();

    const double left = pastObj.opt("x").numberOr(0);
    const double top = pastObj.opt("y").numberOr(0);
    // Missing sizes are worked out from the far corner and written into `pastObj`, so the base
    // `past` finds them too. With `x` 10 and `x2` 50 the width is 40 and the centre 30.
    if (pastObj.opt("w").isAbsent()) pastObj.set("w", pastObj.opt("x2").numberOr(left) - left);
    if (pastObj.opt("h").isAbsent()) pastObj.set("h", pastObj.opt("y2").numberOr(top) - top);
    const double width = pastObj["w"].toNumber();
    const double boxHeight = pastObj["h"].toNumber();

    const double centre = left + width / 2;
    ZGameSprite::moveToX(centre);
    // Half of what the move fell short by goes to the holder. With a centre of 100 and the fighter
    // held at 80, that is floor(-20 / 2) = -10.
    const double blocked = std::floor((x() - centre) / 2);
    if (p_zgs->isFighter() && blocked != 0) p_zgs->addOppsitMove(blocked);
    setJumpY(top - y() + std::floor(boxHeight / 2) + std::floor(height() / 2));
    return ZGameSprite::past(pastObj, p_zgs);
}

// Landing, height, facing and death.

void BasicPerson::onTouchFloor() {
    // Turning comes before the base landing, so whatever that starts already has the new facing.
    checkTurnDir();
    if (getCurrLabel() == "击倒" || getCurrLabel() == "击飞") parentAddJumpYNum = 0;
    ZGameSprite::onTouchFloor();
}

bool BasicPerson::checkHitFloorAction() {
    const bool isHandled = ZGameSprite::checkHitFloorAction();
    // When the base has not dealt with the landing, the hold is released and the held keys choose
    // the next label. The result is false either way.
    if (!isHandled && !isUnderAttack() && !isDispose()) {
        isHoleMovie = false;
        wait();
    }
    return false;
}

void BasicPerson::setJumpY(double height) {
    // A clip without `downNum` gives NaN, which switches the descent label off.
    const double downNum = clipProperty("downNum").numberOr(kNaN);
    if (!isNaN(downNum) && height > jumpY() && isFly() && getCurrLabel() == "飞待机" &&
        getIsExistLabel("飞下降")) {
        const double lowest = downNum * getLibScale() * scale() * jScale();
        // Heights above the ground are negative. With `downNum` 100 and all scales 1, sinking to
        // -120 is simply set, while sinking to -90 plays "飞下降" and leaves the height unchanged in
        // this call.
        if (height > -lowest) {
            forcePlayLabel("飞下降");
            return;
        }
    }
    ZGameSprite::setJumpY(height);
}

void BasicPerson::checkTurnDir() {
    // Only a fighter that can retreat is turned towards its target here, and never while stunned.
    if (isXuanyuning || !getIsExistLabel("后退")) return;
    const auto target = getAITarget();
    if (!target) return;
    const bool isFacingAway =
        (target->x() > x() && gameDirection() < 0) || (target->x() < x() && gameDirection() > 0);
    if (isFacingAway) turnDirection();
}

void BasicPerson::turnToTarget() {
    const auto target = getAITarget();
    if (!target) return;
    // A target at the same x counts as being on the left.
    if (target->x() > x()) {
        key_right(true);
    } else {
        key_left(true);
    }
}

void BasicPerson::die() {
    isDelayJumpLine = false;
    ZGameSprite::die();
}

void BasicPerson::fightStartJumpLine() {
    const auto scene = placedWorld();
    if (!scene) return;
    const double ground = line() == 1 ? scene->line1 : scene->line2;
    // y grows downwards, and the gap is floored before the test: on a ground line of 400, a y of
    // 397.5 gives 2 and stays, while 397 gives 3 and jumps.
    if (toInt(std::floor(ground - y())) > kLaneSlack) jumpLine(true);
}

void BasicPerson::disposeHitAnswers() {
    // A facet that was never made has no timer to cancel.
    if (!hitAnswers_.isMade()) return;
    // The timer service may already be gone when the fighter is torn down. While it exists, the
    // timer is cancelled so that the watchdog does not run on a disposed fighter.
    if (hitAnswers_->watchdogTimer != 0 && ZSetTimeout::instance)
        ZSetTimeout::clearTimeout(hitAnswers_->watchdogTimer);
    hitAnswers_->watchdogTimer = 0;
}

}  // namespace quorin
