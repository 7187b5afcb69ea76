/*
 * Decides whether a hit puts an actor into a reaction or is evaded, and keeps count of hits taken
 * and dealt. Setting the under-attack flag cancels what the actor is doing and tries an evasion;
 * if one begins, the flag ends up false. A leap lasts until the next label change or a timer, and
 * both end in the same clean-up, which starts the cooldown. Hits are grouped by the other actor,
 * and the combo of hits dealt runs out on a timer that new hits restart. Timers and times that
 * must outlast a call live in HitState, and disposal has to stop those timers.
 */
#include <algorithm>

#include "game/actor/ZGameSprite.h"
#include "game/ui/ZSkillIco.h"
#include "game/world/JumpLineLogic.h"
#include "game/world/ZWorld.h"
#include "movie/ZSkeletonClip.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "tooles/ListenerList.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Chance.h"
#include "tooles/util/State.h"

// How an actor enters and leaves a hit reaction, evades, and counts the hits that it takes and deals.

namespace quorin {
namespace {

using C = ZGameSprite;

constexpr std::string_view kReactionPrefixes[] = {"撞墙", "死亡", "被抓投", "弹刀", "挨打",
                                                  "击退", "击飞", "击落",   "击倒", "躺"};
constexpr std::string_view kKnockedLabels[] = {"击倒", "击飞", "击落"};
constexpr std::string_view kLyingLabels[] = {"躺", "起身", "击倒", "击飞", "击倒落地", "击飞落地"};

/// Only the hit that is being taken just now can be evaded.
constexpr double kEvadeWindowMs = 10;
// Counts from the last test that got as far as the cooldown, whether or not it led to an evasion.
constexpr double kEvadeTestMs = 100;
constexpr double kLongestEvasionMs = 3000;
/// In design pixels: with less room than this behind it, an actor dodges some other way than backwards.
constexpr double kRoomToDodge = 500;
// The longest pause between two dealt hits that still belong to one combo.
constexpr double kComboMs = 3000;
constexpr double kRememberTargetMs = 3000;
// The running count is shown from the fourth hit on.
constexpr int kMostUncountedHits = 3;
constexpr int kCrazyGroups = 1000;

/// Adds a hit to that actor's entry in a list of {actor, hits}.
void fileHit(Value& hitsByActor, const Ref<ZGameSprite>& actor, const Value& hit) {
    if (hitsByActor.isAbsent()) hitsByActor = Value::list();
    for (const Value& entry : hitsByActor.items())
        if (entry["actor"].same(actor)) return entry["hits"].push(hit);
    // Two hits by A and one by B give [{A, [h1, h2]}, {B, [h3]}]. Actors are matched by identity,
    // in the order of their first hit.
    hitsByActor.push(Value::record({{"actor", actor}, {"hits", Value::list({hit})}}));
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .staticFunction("checkIsUnderAttack", &C::checkIsUnderAttack)
                          .property("isUnderAttack", &C::isUnderAttack, &C::setIsUnderAttack)
                          .property("hitStop", &C::hitStop, &C::setHitStop)
                          .property("isBufferRigidBody", &C::isBufferRigidBody)
                          .property("isNoUnderAttack", &C::isNoUnderAttack, &C::setIsNoUnderAttack)
                          .property("forceNoUnderAttack", &C::forceNoUnderAttack, &C::setForceNoUnderAttack)
                          .method("noUnderAttackFin", &C::noUnderAttackFin)
                          .method("timeoutEvadeFin", &C::timeoutEvadeFin)
                          .method("addUnderAttackListener", &C::addUnderAttackListener)
                          .method("removeUnderAttackListener", &C::removeUnderAttackListener)
                          .method("addHitNum", &C::addHitNum)
                          .method("addAttackHitNum", &C::addAttackHitNum)
                          .method("clearHitNum", &C::clearHitNum)
                          .method("clearAttackHitNum", &C::clearAttackHitNum)
                          .property("currHited", &C::currHited, &C::setCurrHited)
                          .method("backHited", &C::backHited)
                          .property("isCurrHited", &C::isCurrHited)
                          .method("getWeightBl", &C::getWeightBl)
                          .property("crazy", &C::crazy, &C::setCrazy)
                          .property("isSilent", &C::isSilent, &C::setIsSilent)
                          .field("isRigidBody", &C::isRigidBody)
                          .field("isForceRighdBody", &C::isForceRighdBody)
                          .field("defaultRigidBody", &C::defaultRigidBody)
                          .field("forceWeak", &C::forceWeak)
                          .field("ignoreRigidBody", &C::ignoreRigidBody)
                          .field("randHitNoRighdBody", &C::randHitNoRighdBody)
                          .field("isNoEvade", &C::isNoEvade)
                          .field("underAttackTime", &C::underAttackTime)
                          .field("currType", &C::currType)
                          .field("isXuanyuning", &C::isXuanyuning)
                          .field("tandaoRand", &C::tandaoRand)
                          .field("pTandaoCatch", &C::pTandaoCatch)
                          .field("isNoHitIndex", &C::isNoHitIndex)
                          .field("isNoHitTurnDirect", &C::isNoHitTurnDirect)
                          .field("delayHitPlay", &C::delayHitPlay)
                          .field("onHitTime", &C::onHitTime)
                          .field("onHitHostTime", &C::onHitHostTime)
                          .field("isHON", &C::isHON)
                          .field("honpl", &C::honpl)
                          .field("setStopObj", &C::setStopObj)
                          .property("hel", [](C& actor) { return actor.hel; })
                          .field("defaultHitEffect", &C::defaultHitEffect)
                          .field("srcGroup", &C::srcGroup)
                          .field("dieNum", &C::dieNum)
                          .field("isShowUnderAttackHitNum", &C::isShowUnderAttackHitNum)
                          .field("hitNum", &C::hitNum)
                          .field("attackHitNum", &C::attackHitNum)
                          .field("hitNumCatch", &C::hitNumCatch)
                          .field("attackHitNumCatch", &C::attackHitNumCatch)
                          .field("lastAttackGS", &C::lastAttackGS)
                          .field("lastAttackHO", &C::lastAttackHO)
                          .field("lastAttackTime", &C::lastAttackTime)
                          .field("attackGS", &C::attackGS)
                          .field("lastUnderAttackGS", &C::lastUnderAttackGS)
                          .field("lastUnderAttackUO", &C::lastUnderAttackUO);

}  // namespace

// What has to survive from one hit to the next: the listeners, the times of the last evasion and
// the handles of running timers. A handle of 0 stands for no timer.
struct ZGameSprite::HitState : ActorFacet {
    using ActorFacet::ActorFacet;

    bool isReadyToEvade() const;
    bool tryToEvade();
    void dodge();
    void showDodgeFlash() const;
    double roomBehind() const;
    void rollAway(double room, double enough) const;
    void leapAway(bool isCornered) const;
    void labelHandle(const Event& event);
    void callAttackFun(const Ref<ZGameSprite>& target, const Value& hit) const;

    ListenerList underAttackCatch;
    /// Server clock: the last test for an evasion, and the end of the last evasion.
    double parentCheckJumpBackCD = kNaN;
    // Comparisons with NaN are false, so before the first evasion no cooldown stands in the way.
    double evadeTime = kNaN;
    int evadeTimeout = 0;
    int clearHitTimeout = 0;
    int backHitedTimeout = 0;
};

// Matches by prefix, so "击倒落地" counts as a reaction through "击倒".
bool ZGameSprite::checkIsUnderAttack(std::string_view label) {
    return std::ranges::any_of(kReactionPrefixes, [&](auto prefix) { return label.starts_with(prefix); });
}

void ZGameSprite::setIsUnderAttack(bool isUnder) {
    // A repeated value is ignored only while p_zgs() is set. Otherwise a further hit during a
    // reaction passes through again and gets its own chance of evasion.
    if (isUnder == isUnderAttack_ && p_zgs()) return;

    if (isUnder) {
        // Has to come before the attempt; afterwards it would cancel the evasion that had just
        // begun.
        cancelAll();
        // A successful evasion turns the request round, so the actor is recorded as not under
        // attack.
        isUnder = !hitState_->tryToEvade();
    } else {
        pzm = nullptr;
        // Releasing the stop may start a fall, and it happens before the label below is played.
        setHitStop(false);
        gotoPlayBianshen(bianshenLabel);
    }
    isUnderAttack_ = isUnder;
}

void ZGameSprite::setHitStop(bool isFrozen) {
    if (isFrozen == hitStop_) return;

    hitStop_ = isFrozen;
    // An actor knocked into the air hangs there while frozen; letting it go has to start the fall.
    // Here the label must match exactly, not by prefix.
    if (!isFrozen && !isPasting() && isFly() && std::ranges::count(kKnockedLabels, currPlayLabel()) > 0)
        fallFun();
}

bool ZGameSprite::isBufferRigidBody() const {
    return !forceWeak && getBufferCatchObj().opt("霸体").isPresent();
}

// While the forced state is on, requests to switch the ordinary one on or off are dropped.
void ZGameSprite::setIsNoUnderAttack(bool isUntouchable) {
    if (!forceNoUnderAttack_) isNoUnderAttack_ = isUntouchable;
}

void ZGameSprite::setForceNoUnderAttack(bool isForced) {
    // Sets both flags, so lifting the force also ends an ordinary untouchable state that was there
    // before it.
    forceNoUnderAttack_ = isNoUnderAttack_ = isForced;
}

// Works as a one-time listener: the next label change ends the state and takes the listener off.
// Under force the flag stays, but the listener still goes.
void ZGameSprite::noUnderAttackFin() {
    setIsNoUnderAttack(false);
    removeEventListener(EVENT_GOTOPLAYLABEL, bind(&C::noUnderAttackFin));
}

// Evasion.

bool ZGameSprite::HitState::isReadyToEvade() const {
    const double now = ZSetTimeout::getNow();
    const bool isAble = !actor.isDie && !actor.isXuanyuning && !actor.isNoEvade && !actor.p_zgs() &&
                        actor.currPlayLabel() != "弹刀";
    // False while no test has been made, as the difference is then NaN.
    const bool wasJustTested = now - parentCheckJumpBackCD <= kEvadeTestMs;
    // The hit may be less than 10 ms old, so underAttackTime must be stamped, on this same clock,
    // before the under-attack flag is set. With an older or missing stamp no evasion is tried.
    return actor.clipProperty("evade").isPresent() && isAble &&
           now - actor.underAttackTime < kEvadeWindowMs && !wasJustTested;
}

// True means that an evasion has been started and that the caller must not begin a reaction.
bool ZGameSprite::HitState::tryToEvade() {
    if (!isReadyToEvade()) return false;

    // Dodging labels take precedence; an actor with neither can still evade by a magic move if it
    // has the label that ends one.
    const bool canDodge = actor.getIsExistLabel("闪避") || actor.getIsExistLabel("后跳");
    if (!canDodge && !actor.getIsExistLabel("瞬移结束")) return false;

    // Noted before the cooldown and the chance are looked at, so a failed roll blocks too: after
    // one at 1000, a hit at 1080 gets no roll and one at 1101 may.
    const double now = parentCheckJumpBackCD = ZSetTimeout::getNow();
    // With an evadeCD of 2000 and a last evasion that ended at 5000, the next is possible from
    // 7000 on.
    if (now - evadeTime < actor.clipProperty("evadeCD").numberOr(0)) return false;
    if (!Util::randomProbability(actor.clipProperty("evade").toInt())) return false;

    actor.pzm = nullptr;
    if (canDodge) {
        dodge();
    } else {
        // A magic move starts its cooldown at once, whereas a leap's starts when timeoutEvadeFin
        // ends it.
        evadeTime = now;
        actor.magicMove();
    }
    return true;
}

// Ties to the hit are cut first, such as bindings, delayed plays and the label state, and only
// then is a movement chosen. Lying actors that have a roll label roll; others leap.
void ZGameSprite::HitState::dodge() {
    actor.unBind();
    actor.delayHitPlay.clear();
    actor.cancelQishen();
    actor.isNoEnd = false;
    actor.onHitHostTime = kNaN;
    showDodgeFlash();
    actor.isHoleMovie = false;
    actor.setF_label("");

    const double room = roomBehind();
    // The distance is in design pixels, so a powerScale of 0.5 turns 500 into 250.
    const double enough = kRoomToDodge * Util::powerScale;
    const bool isLying = std::ranges::count(kLyingLabels, actor.currPlayLabel()) > 0;
    if (isLying && (actor.getIsExistLabel("前滚") || actor.getIsExistLabel("后滚"))) {
        rollAway(room, enough);
    } else {
        leapAway(room < enough);
        // The leap can leave the actor disposed of; no listener or timer may be attached to it
        // after that.
        if (actor.isDispose()) return;

        // Untouchable and free of the border for the length of the leap. timeoutEvadeFin takes
        // back both, along with the ghost, so a change here needs its counterpart there.
        actor.setIsNoUnderAttack(true);
        actor.setIsCheckBorder(false);
        actor.ghostStart();
        // Attached after the leap has set its label, so that this change is not itself taken for
        // the end of the evasion.
        actor.addEventListener(EVENT_GOTOPLAYLABEL, bind(&HitState::labelHandle));
        ZSetTimeout::clearTimeout(evadeTimeout);
        // Ends the leap if no label change does so first. An older timer is cleared beforehand,
        // since it would cut the new leap short.
        evadeTimeout = ZSetTimeout::setTimeout(actor.bind(&C::timeoutEvadeFin), kLongestEvasionMs);
    }
    // Left until the new movement is playing: with a knocked label still current, setHitStop would
    // make an airborne actor fall.
    actor.setHitStop(false);
}

void ZGameSprite::HitState::showDodgeFlash() const {
    const auto layer = actor.parent();
    if (!layer) return;

    const auto flash =
        layer->addNew<ZClip>("effect", "顶招", ClipOptions{.initObj = actor.inheritedMembers()});
    // The library may lack this clip; the empty one is then removed from the layer again.
    if (flash->mcObj().isAbsent()) return flash->dispose();

    flash->setPosition(actor.x(), actor.floorY() - actor.height() / 2);
    flash->completeDispose = true;
    flash->play();
}

double ZGameSprite::HitState::roomBehind() const {
    const auto scene = actor.placedWorld();
    // Without a world there is no edge to be cornered against, so the room counts as endless.
    if (!scene) return kInfinity;

    // Measured to the edge of the camera's view, not of the world. Facing 1 at x 700 with the left
    // edge at 400 leaves 300, which is cornered at a scale of 1.
    return actor.gameDirection() == 1 ? actor.x() - scene->getCameraLeft()
                                      : scene->getCameraRight() - actor.x();
}

void ZGameSprite::HitState::rollAway(double room, double enough) const {
    // Too little room behind sends the actor forward, past the edge problem, and ample room sends
    // it back.
    const std::string roll = room < enough ? "前滚" : "后滚";
    if (room == enough || !actor.getIsExistLabel(roll)) return;

    // Turned before the label plays, so that the roll is performed facing the target.
    actor.turnDirToTarget();
    actor.forcePlayLabel(roll);
}

void ZGameSprite::HitState::leapAway(bool isCornered) const {
    // Ordered by preference. The two border dodges are tried only by a cornered actor; with enough
    // room the loop passes straight to "闪避".
    for (const std::string label : {"边界闪避", "跳界闪避", "闪避"}) {
        if ((!isCornered && label != "闪避") || !actor.getIsExistLabel(label)) continue;

        actor.onTouchFloor();
        actor.forcePlayLabel(label);
        return;
    }
    // Reached when no dodge label fits. An airborne actor repeats its jump if it has one, and the
    // rest hop backwards.
    actor.forcePlayLabel(actor.getIsExistLabel("跳") && actor.isFly() ? "跳" : "后跳");
    // Playing the label may have disposed of the actor, so this is asked again before its jump
    // logic is used.
    if (isCornered && actor.isFighter() && !actor.isDispose()) actor.getJumpLineLogic()->jump();
}

void ZGameSprite::HitState::labelHandle(const Event& event) {
    // leapAway can itself play "跳", so that label is part of the evasion and must not end it.
    if (event.data != "跳") actor.timeoutEvadeFin();
}

// Reached from the timer as well as from a label change. Whichever comes first clears the timer
// and the listener, so the other does not run it a second time for the same leap.
void ZGameSprite::timeoutEvadeFin() {
    ZSetTimeout::clearTimeout(std::exchange(hitState_->evadeTimeout, 0));
    setIsNoUnderAttack(false);
    setIsCheckBorder(true);
    ghostStop();
    // The cooldown is counted from here, the end of the leap.
    hitState_->evadeTime = ZSetTimeout::getNow();
    removeEventListener(EVENT_GOTOPLAYLABEL, hitState_->bind(&HitState::labelHandle));
    play();
    // A leap that ends in the air has no ground under it, so a fall must be started.
    if (!isFly()) return;

    checkFallAction();
    fallFun();
}

// Hits taken.

void ZGameSprite::addUnderAttackListener(const Function& fun) {
    hitState_->underAttackCatch.add(fun);
}

void ZGameSprite::removeUnderAttackListener(const Function& fun) {
    hitState_->underAttackCatch.remove(fun);
}

void ZGameSprite::underAttackHandle(const Value& hit) {
    // Asked before any health is taken, so the ghost is added even if the hit turns out to be
    // deadly.
    if (ghostObj.opt("uata")) addGhost();

    const auto attacker = hit.opt("gs").as<ZGameSprite>();
    // A NaN minHitNum means that the attacker has no hit range set, and no health is taken here.
    if (attacker && !isNaN(attacker->minHitNum)) {
        const double spread = attacker->maxHitNum - attacker->minHitNum;
        // From 10 to 20 with a draw of 0.5 the loss is 10 + 5 = 15. Without a maximum the spread
        // is NaN and the loss is exactly the minimum.
        const int extra = isNaN(spread) ? 0 : toInt(spread * Random::next());
        modifyHP(-(attacker->minHitNum + extra), fromValue<std::optional<Point>>(hit["p"]));
    }
    if (isShowUnderAttackHitNum) addHitNum(attacker, hit);
    // Comes last, so listeners find health and hit count already changed by this hit.
    hitState_->underAttackCatch.notify({hit});
}

Value ZGameSprite::addHitNum(const Ref<ZGameSprite>& attacker, const Value& hit) {
    if (isDispose()) return nullptr;

    ++hitNum;
    fileHit(hitNumCatch, attacker, hit);
    if (const auto scene = placedWorld(); scene && isShowUnderAttackHitNum && hitNum > kMostUncountedHits)
        scene->showEffectText(fmt::format("{}hit", hitNum), x(), hit.opt("p").opt("y").numberOr(floorY()));
    return hitNumCatch;
}

// Count and list describe the same hits and are cleared together. No timer does this for hits
// taken, unlike for hits dealt.
void ZGameSprite::clearHitNum() {
    hitNum = 0;
    hitNumCatch = nullptr;
}

// Hits dealt.

Value ZGameSprite::addAttackHitNum(const Ref<ZGameSprite>& target, const Value& hit) {
    if (isDispose()) return nullptr;

    // Restarted by each hit: hits at 0, 2000 and 4500 ms form one combo, which ends at 7500.
    ZSetTimeout::clearTimeout(hitState_->clearHitTimeout);
    hitState_->clearHitTimeout = ZSetTimeout::setTimeout(bind(&C::clearAttackHitNum), kComboMs);
    // Count and list are brought up to date before the event and attackFun, so both see this hit
    // included.
    ++attackHitNum;
    fileHit(attackHitNumCatch, target, hit);

    if (ghostObj.opt("ata")) addGhost();
    guardQuietly([&] {
        dispatchEventWith(EVENT_ATTACK, false, Value::record({{"ug", target}, {"data", hit}}));
    });
    hitState_->callAttackFun(target, hit);
    dieNum = clipProperty("dieNum").toInt();
    playAttackVoice(hit.opt("h_o"));
    propAttackLogic();
    return attackHitNumCatch;
}

void ZGameSprite::HitState::callAttackFun(const Ref<ZGameSprite>& target, const Value& hit) const {
    // The variables of zcs() take the place of the actor's own zobj when it exists; the two are
    // not merged.
    const Value variables = actor.zcs() ? actor.zcs()->getMember("zobj") : actor.zobj;
    if (const Value attackFun = variables.opt("attackFun"); attackFun.isFunction())
        guard("attackFun err:", [&] { attackFun(target, hit); });
}

void ZGameSprite::clearAttackHitNum() {
    ZSetTimeout::clearTimeout(std::exchange(hitState_->clearHitTimeout, 0));
    attackHitNumCatch = nullptr;
    attackHitNum = 0;
    // Sent after the reset, so listeners read a count of zero. It goes out even if no combo was
    // running.
    dispatchEventWith(EVENT_CANCEL_COMBO);
}

void ZGameSprite::setCurrHited(const Ref<ZGameSprite>& target) {
    // A disposed actor remembers no target, and so no new timer is started for it below.
    currHited_ = isDispose() ? nullptr : target;
    // The old timer must go first, or it would make the actor forget a newer target too early.
    ZSetTimeout::clearTimeout(std::exchange(hitState_->backHitedTimeout, 0));
    if (currHited_)
        hitState_->backHitedTimeout = ZSetTimeout::setTimeout(bind(&C::backHited), kRememberTargetMs);
}

void ZGameSprite::backHited() {
    setCurrHited(nullptr);
}

// The remembered target may have died, been disposed of or left the stage within its three
// seconds, so this has to be asked before it is used.
bool ZGameSprite::isCurrHited() const {
    return currHited_ && !currHited_->isDispose() && currHited_->stage() && !currHited_->isDie;
}

// Other states.

double ZGameSprite::getWeightBl(const Ref<ZGameSprite>& other) const {
    const double ratio = other->bodyWeight() / bodyWeight();
    // A body of 60 against one's own 80 gives 0.75. Negative and NaN ratios become 0, because the
    // comparison fails for both.
    return ratio > 0 ? ratio : 0;
}

void ZGameSprite::setCrazy(bool isCrazy) {
    // Also protects srcGroup: a second switch-on would store the crazy group as the one to return
    // to.
    if (isCrazy == isCrazy_) return;

    isCrazy_ = isCrazy;
    if (!isCrazy) return setGroup(srcGroup);

    srcGroup = group();
    // A random number below 1000 joined with the time makes it very unlikely that two crazy actors
    // end up in one group. A group assigned meanwhile is lost when srcGroup is restored.
    setGroup(fmt::format("crazy_{}_{}", Random::below(kCrazyGroups), quorin::toText(Clock::now())));
}

void ZGameSprite::setIsSilent(bool isSilent) {
    isSilent_ = isSilent;
    // An actor already stopped by control is left out, so the skill icons are not cleared for it
    // here.
    if (isSilent && !isContralStop()) ZSkillIco::clearSkillUICatch();
}

// The combo and target timers are stopped inside the two calls that clear them; the evasion timer
// has to be stopped here. Clearing the combo still sends its event, so the actor must be able to
// dispatch at this point.
void ZGameSprite::disposeHitState() {
    ZSetTimeout::clearTimeout(hitState_->evadeTimeout);
    hitState_->underAttackCatch.clear();
    clearHitNum();
    clearAttackHitNum();
    backHited();
    hel = nullptr;
    // Dropping these references keeps a disposed actor from holding on to others.
    lastAttackGS = attackGS = lastUnderAttackGS = nullptr;
    setStopObj = lastAttackHO = lastUnderAttackUO = pTandaoCatch = nullptr;
}

}  // namespace quorin
