/*
 * Turns held keys, finished labels, jumps and stuns into the next label that a fighter plays. The
 * frame step corrects the facing during a stride, and `frameComplete` sends an ended label on to
 * its follow-up; both often lead to `wait`, which reads the keys and picks flight, jump, walk,
 * guard or idle. Labels are mostly asked for through `gotoPlayLabel`, which can refuse them while
 * `isHoleMovie` is set, so that flag is cleared before a label that has to get through. Playing a
 * label can dispose of the fighter or be refused, hence the tests of `isDispose` and of the
 * current label after such calls.
 */
#include <cmath>
#include <utility>

#include "game/ai/ZAI.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/combat/ZMoveLogic.h"
#include "game/fighter/FighterFacet.h"
#include "game/input/ZContral.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

// A fighter's locomotion from the held keys, the end of its labels, jumps, stun and player control.

namespace quorin {
namespace {

using C = BasicPerson;

// The frame step checks the facing during these. The two stops belong here as well, so a key
// reversed while braking takes effect before the stop has ended.
constexpr std::string_view kStrideLabels[] = {"起走", "走", "走停", "起跑", "跑", "跑停"};
// While one of these plays, `walk` starts nothing new. The stops are absent, so a key still held
// when 走停 ends starts the walk again.
constexpr std::string_view kGoingLabels[] = {"走", "起跑", "跑", "起走"};
constexpr std::string_view kJumpLabels[] = {"上跳", "后跳", "前跳"};
constexpr std::string_view kKnockedLabels[] = {"击飞", "击倒", "击落"};
constexpr std::string_view kLyingLabels[] = {"击倒落地", "击飞落地", "躺"};
// Leaving the stun needs a new label when one of these is playing. 眩晕结束 is absent because it is
// itself the way out.
constexpr std::string_view kStunLabels[] = {"眩晕", "眩晕开始", "眩晕循环"};
/// A jump whose key is let go early, or turned, carries this share of its speed.
constexpr double kShortHop = 0.7;
/// A stun without a length.
constexpr double kDefaultStunMs = 5000;
/// Stun calls served in one millisecond.
constexpr int kStunCallsPerMs = 2;
/// The fall that a label ending in the air starts with, before gravity takes over.
constexpr double kAirDrift = 0.1;
// Both colours are set when a control is first made, and `contralStop` leaves them in place.
constexpr uint32_t kPlayerHitColor = 0xFF6600;
constexpr uint32_t kPlayerCritColor = 0x990000;

template <size_t N>
bool isAmong(std::string_view label, const std::string_view (&labels)[N]) {
    return std::ranges::find(labels, label) != std::end(labels);
}

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .method("wait", &C::wait)
                          .method("frameComplete", &C::frameComplete)
                          .method("isJumpEnable", &C::isJumpEnable)
                          .method("addJumpNum", &C::addJumpNum)
                          .property("jumpNum", &C::jumpNum)
                          .method("xuanyun", &C::xuanyun)
                          .method("xuanyunFin", &C::xuanyunFin)
                          .method("contralStart", &C::contralStart, {{}, 1})
                          .method("contralStop", &C::contralStop, {false})
                          .property("isContralStop", &C::isContralStop)
                          .property("zc", [](C& fighter) { return fighter.zc; })
                          .field("downMoveEnable", &C::downMoveEnable)
                          .field("downMoveBack", &C::downMoveBack)
                          .field("delayWaitID", &C::delayWaitID);

}  // namespace

// Helpers that work on the fighter's own fields. The one piece of state kept here is
// `isWaitAtIdle`, which `endsInIdle` sets and `chooseAtIdle` takes back.
struct BasicPerson::Locomotion : FighterFacet {
    using FighterFacet::FighterFacet;

    // Asks the fighter, not the bare actor, so 击飞 counts as present when just 击倒 exists and the
    // other way round, and a skill action name counts while no skill row is set.
    bool has(Key label) const { return fighter.getIsExistLabel(label); }
    bool isPlaying(std::string_view label) const { return fighter.getCurrLabel() == label; }
    /// Plays the label unless it already plays.
    void keepPlaying(const std::string& label) const {
        // A repeated request could pass the gate and stop the fighter's motion again, which
        // matters for callers that run on each frame.
        if (!isPlaying(label)) fighter.gotoPlayLabel(label);
    }
    // With `isHoleMovie` set and no `onlyAllowLabel`, the gate refuses the label. The gate sets
    // the flag anew from the label that it lets through; after a refusal it stays cleared.
    void cut(const std::string& label) const {
        fighter.isHoleMovie = false;
        fighter.gotoPlayLabel(label);
    }
    /// The target that the fighter keeps facing: a fallen one turns it no more, so that it can walk off.
    Ref<ZGameSprite> standingTarget() const;
    // False without a standing target, and also when both stand at the same x.
    bool isTargetBehind() const;
    /// Refuses a return to idle while it lies knocked down; true when it refused.
    bool isStillDown() const;
    /// True when the rest of a hit hold keeps it in idle.
    bool holdAfterHit();
    void walk(bool isKeyDown);
    void walkOn() const;
    /// The first of the fighter's own ending rules; true when one dealt with the end.
    bool endAloft(const std::string& label);
    // The timer is given a member without arguments, so this stands in for `wait` with its default
    // ones.
    void laterWait() { fighter.wait(); }
    /// A label whose end label is the idle label returns through `wait`, as every return to idle does.
    bool endsInIdle(const std::string& label);
    /// The clip is to go on to the idle label by itself, and `wait` then chooses from the held keys.
    bool isWaitAtIdle = false;
    void walkOnFromIdle();
    void enterStun();
};

// The frame step.

void BasicPerson::enterFrameHandle() {
    // A copy, because the calls below can change the current label while this step still decides
    // by the old one.
    const std::string label = getCurrLabel();
    // Height is negative upwards, so subtracting lifts a flier that idles on the ground: from 0
    // with a speed of 5 it goes to -5. NaN means that no speed has been read yet.
    if (label == "飞待机" && !isFly() && !isNaN(flySpeed_)) setJumpY(jumpY() - flySpeed_);

    // A key against the facing makes the fighter step back, or turn if it has no such label. A key
    // along the facing, with the target behind, turns it to the target; on the next frame the key
    // is against the facing and the step back begins. For example, at x 150 facing 1 with the
    // target at 100, (100 - 150) * 1 is -50, so it turns.
    if (isAmong(label, kStrideLabels) && keyX != 0) {
        if (keyX != gameDirection()) {
            if (locomotion_->has("后退")) {
                locomotion_->keepPlaying("后退");
            } else {
                turnDirection();
            }
        } else if (locomotion_->has("后退") && locomotion_->isTargetBehind()) {
            turnDirection();
        }
    } else if (label == "后退" && keyX == gameDirection() && locomotion_->standingTarget()) {
        // Drops a pending turn first. `walk`, reached through `wait`, compares the key with
        // `delayDirection`, and an old value there would send the fighter straight back into 后退.
        delayDirection = gameDirection();
        isHoleMovie = false;
        wait();
    }
    if (isDispose()) return;

    showSkillEffectPoint();
    if (isDispose()) return;
    ZGameSprite::enterFrameHandle();
}

Ref<ZGameSprite> BasicPerson::Locomotion::standingTarget() const {
    const auto target = fighter.getAITarget();
    return target && !target->isDie && !target->isDispose() ? target : nullptr;
}

bool BasicPerson::Locomotion::isTargetBehind() const {
    const auto target = standingTarget();
    return target && (target->x() - fighter.x()) * fighter.gameDirection() < 0;
}

// The return to idle.

void BasicPerson::wait(bool isKeyDown, bool isFrameComplete) {
    // The common way back to idle. States that own the fighter refuse first, then the hit hold may
    // postpone the return, and then the held keys are read. The order matters: `holdAfterHit`
    // reads `onHitHostTime`, which is reset further down.
    const std::string label = getCurrLabel();
    if (!eLabel.empty() && eLabel != label &&
        (eLabel != defaultWait || currLabelObj.opt("e_label") == eLabel)) {
        Log::debug("有eLabel但是并没有被执行，问题待查:" + eLabel, Log::TIP);
    }
    if (locomotion_->isStillDown()) return;
    // 起跳 is left alone because its own end, in `frameComplete`, leads on to the jump.
    if (isDie || p_zgs() || isJumpLineing || fightIniting || label == "起跳") return;

    hitGSArr.clear();
    if (locomotion_->holdAfterHit()) return;

    // Takes up again an AI that `holdAfterHit` had stopped and marked with `isAutoStart`.
    if (ai && !ai->isStart && ai->isAutoStart) ai->start();
    onHitHostTime = kNaN;
    attackGS = nullptr;
    if (!isXuanyuning && locomotion_->has("后退") && locomotion_->isTargetBehind()) turnDirection();
    // A held action key comes before movement; when `key_d` answers true, the return to idle is
    // dropped.
    if (keyD != 0 && key_d(true)) return;
    if (isDispose()) return;

    if (isSkillWD) {
        isSkillWD = false;
        setIsNoUnderAttack(false);
    }
    // While the label still holds the fighter, the buffered action and the hit count survive a
    // call of `wait`.
    if (!isHoleMovie) {
        clearBufferAction();
        if (defaultWait != "眩晕") clearHitNum();
    }
    // Read once, on the first return to idle that gets this far; NaN marks it as unread. Fighters
    // without 飞待机 keep NaN, which `airWait` and the frame step allow for.
    if (isNaN(flySpeed_) && locomotion_->has("飞待机"))
        flySpeed_ = clipProperty("flySpeed").toNumber() * Util::powerScale;
    delayWaitID = -1;
    hob = kNaN;

    if (isFly()) {
        airWait();
    } else {
        groundWait(isKeyDown, isFrameComplete);
    }
}

// A knocked fighter has to go through its landing label, and a lying one through 起身. Without those
// labels nothing would follow, so the return to idle is then allowed.
bool BasicPerson::Locomotion::isStillDown() const {
    if (isAmong(fighter.getCurrLabel(), kKnockedLabels) && (has("击倒落地") || has("击飞落地"))) {
        Log::debug("还在被击倒状态，不能直接转换到待机状态");
        return true;
    }
    if (isAmong(fighter.getCurrLabel(), kLyingLabels) && has("起身")) {
        Log::debug("没有起身，不能转换到待机状态");
        return true;
    }
    return false;
}

bool BasicPerson::Locomotion::holdAfterHit() {
    auto& f = fighter;
    if (isNaN(f.onHitHostTime) || f.isFly() || f.isUnderAttack()) return false;

    // The hold less the time already spent: a hold of 300 for a hit at 1000, asked at 1120, leaves
    // 180. The negated test below also ends the hold when the result is NaN.
    const double rest = f.onHitHostTime - (ZSetTimeout::getNow() - f.onHitTime);
    if (!(rest > 0)) return false;

    // Replaces the timer of an earlier call, so that repeated returns during one hold leave a
    // single late `wait`.
    ZSetTimeout::clearTimeout(f.delayWaitID);
    f.isHoleMovie = false;
    if (f.defaultWait != "眩晕") f.clearHitNum();
    f.clearBufferAction();
    if (f.checkFangyu()) return true;
    // The AI stays stopped for the rest of the hold; the mark lets the late `wait` start it again.
    if (f.ai && f.ai->isStart) {
        f.ai->stop();
        f.ai->isAutoStart = true;
    }
    keepPlaying(f.defaultWait);
    if (f.isDispose()) return true;
    f.delayWaitID = ZSetTimeout::setTimeout(bind(&Locomotion::laterWait), rest);
    return true;
}

bool BasicPerson::checkFangyu() {
    if (defaultWait == "眩晕") return false;
    // Searches from the newest entry back. The test comes before the decrement, so an empty list
    // ends at once without the unsigned index wrapping round.
    for (size_t i = keyDirectionArr.size(); i-- > 0;) {
        if (keyDirectionArr[i].k != "防御" || !keyDirectionArr[i].isHeld()) continue;
        isHoleMovie = false;
        gotoPlayLabel(defaultWait);
        // The label change sends an event whose listeners may alter the key list, so the index is
        // tested again before use.
        if (!isDispose() && i < keyDirectionArr.size()) keyStart(i);
        return true;
    }
    return false;
}

void BasicPerson::airWait() {
    if (!locomotion_->has("飞待机") || isHoleMovie) return;

    // Taking off counts as idle too, so the 起飞 label is not cut short by 飞待机.
    const bool isIdle = locomotion_->isPlaying("飞待机") || locomotion_->isPlaying("起飞");
    if (keyX == 0 && keyY == 0) {
        if (zml) zml->stopMove();
        if (!isIdle) gotoPlayLabel("飞待机");
        return;
    }
    if (keyX != 0 && keyX != delayDirection) {
        // The side comes from the old facing: from 1 it turns left. The order is the sided label,
        // then 飞转, then a turn on the spot without a label, after which the flight goes on in the
        // same call.
        std::string turn = delayDirection == 1 ? "飞左转" : "飞右转";
        if (!locomotion_->has(turn)) turn = "飞转";
        if (locomotion_->has(turn)) {
            locomotion_->keepPlaying(turn);
            return;
        }
        turnDirection();
    }
    const double speed = isNaN(flySpeed_) ? 0 : flySpeed_;
    const double xp = keyX != 0 ? speed : 0;
    const double yp = speed * keyY;
    // The label goes before the speed, because the gate can stop the mover when it starts a label
    // and would wipe out a speed set earlier. With a speed of 4 and `keyY` at -1, the vertical
    // part is -4.
    if (!isIdle) gotoPlayLabel("飞待机");
    if ((xp != 0 || yp != 0) && zml && !isDispose()) zml->setMovie(xp, yp, 0, 0);
}

void BasicPerson::groundWait(bool isKeyDown, bool isFrameComplete) {
    if (key_Y == 1) {
        jumpLine();
    } else if (keyY == -1) {
        if (!isJumpEnable() || (isFrameComplete && isUnderAttack())) return;
        if (locomotion_->has("起跳")) {
            // Keeps the direction held at take-off, since `jumpLogic` runs when 起跳 has ended and
            // the key may have changed by then.
            jumpKeyX_ = keyX;
            gotoPlayLabel("起跳");
            return;
        }
        // Zero makes `jumpLogic` take the key that is held now.
        jumpKeyX_ = 0;
        jumpLogic();
    }
    if (isDispose()) return;

    if (keyX != 0) {
        locomotion_->walk(isKeyDown);
        return;
    }
    if (locomotion_->isPlaying("跑") && locomotion_->has("跑停")) {
        gotoPlayLabel("跑停");
        return;
    }
    if (locomotion_->isPlaying("走") && locomotion_->has("走停")) {
        gotoPlayLabel("走停");
        return;
    }
    if (checkFangyu() || isDispose()) return;
    if (!locomotion_->isPlaying(defaultWait)) {
        gotoPlayLabel(defaultWait);
        // A postponed line jump is served here, once idle has been asked for.
        if (isDelayJumpLine && !isDispose()) jumpLine();
    }
    if (!shadowImg && !isDispose()) flushShadowImg();
}

void BasicPerson::Locomotion::walk(bool isKeyDown) {
    auto& f = fighter;
    // A fresh key press does not cut the landing short, but its end does lead on, because
    // `endRules` calls `wait` with `isKeyDown` false.
    if ((isPlaying("落地") && isKeyDown) || isAmong(f.getCurrLabel(), kJumpLabels)) return;

    // Compared with `delayDirection`, so a turn that is still pending counts as done. Going
    // against it steps back when the facing is locked to a target, brakes a run through 跑停, or
    // plays 转身. Just the turn on the spot goes on to the walk below in the same call.
    if (f.keyX != f.delayDirection) {
        if (f.lockTargetDir() && has("后退")) {
            if ((f.keyY == 0 || f.downMoveBack) && !isPlaying("后退")) f.gotoPlayLabel("后退");
            return;
        }
        if (isPlaying("跑")) {
            if (!has("跑停") || f.getLabelObj("跑停").opt("isNoHold").truthy()) {
                f.turnDirection();
            } else {
                f.gotoPlayLabel("跑停");
            }
            return;
        }
        if (has("转身")) {
            f.gotoPlayLabel("转身");
            return;
        }
        f.turnDirection();
    }
    if (!isAmong(f.getCurrLabel(), kGoingLabels)) walkOn();
}

void BasicPerson::Locomotion::walkOn() const {
    auto& f = fighter;
    if (f.keyY != 0 && !f.downMoveEnable) {
        keepPlaying(f.defaultWait);
        return;
    }
    // A walker tries the walk labels and then falls back on the run ones. A runner skips the first
    // two entries, so one without run labels stays in idle even if it could walk.
    const bool isWalk = !(f.moveState != 1 && f.defaultContralRun());
    const std::pair<std::string_view, bool> choices[] = {
        {"起走", isWalk}, {"走", isWalk}, {"起跑", true}, {"跑", true}};
    for (const auto& [label, isAllowed] : choices) {
        if (isAllowed && has(label)) {
            f.gotoPlayLabel(std::string(label));
            return;
        }
    }
    keepPlaying(f.defaultWait);
}

// Jumps.

bool BasicPerson::isJumpEnable() {
    // The question has a side effect: on the ground it sets the count back to 0. With a maximum of
    // 2, the ground jump makes it 1, one air jump makes it 2, and the next is refused. A maximum
    // of -1 sets no limit.
    if (getCurrLabel() == "前冲" || isUnderAttack() || isXuanyuning) return false;
    if (maxJumpNum == -1) return true;
    if (!isFly()) jumpNum_ = 0;
    return jumpNum_ < maxJumpNum;
}

void BasicPerson::jumpLogic() {
    if (jumpKeyX_ == 0) jumpKeyX_ = keyX;
    // The remembered key against the facing decides: 1 while facing -1 gives 后跳. Missing labels
    // fall back on 跳, then on the flight labels, which are not counted as a jump.
    std::string label = jumpKeyX_ == 0 ? "上跳" : jumpKeyX_ != delayDirection ? "后跳" : "前跳";
    if (!locomotion_->has(label)) label = "跳";
    if (!locomotion_->has(label)) {
        const std::string flight = locomotion_->has("起飞")     ? "起飞"
                                   : locomotion_->has("飞待机") ? "飞待机"
                                                                : "";
        if (!flight.empty()) locomotion_->keepPlaying(flight);
        return;
    }
    gotoPlayLabel(label);
    // A refused label leaves both the jump count and the speed as they were.
    if (isDispose() || getCurrLabel() != label) return;

    if (zml) {
        // Keys let go or changed during 起跳 shorten the jump: a `yp` of -20 becomes -14 when up is
        // no longer held.
        if (keyY != -1) zml->yp *= kShortHop;
        if (keyX != jumpKeyX_) zml->xp *= kShortHop;
    }
    addJumpNum();
    if (keyD != 0) key_d(true);
}

void BasicPerson::doubleJump() {
    if (keyY != -1 || !isJumpEnable()) return;

    std::string label = "二段跳";
    // The two conditions exclude each other, so at most one replaces the plain double jump, which
    // also serves when the directed label is missing.
    if (keyX != 0 && keyX != delayDirection && locomotion_->has("二段后跳")) label = "二段后跳";
    if (keyX != 0 && keyX == delayDirection && locomotion_->has("二段前跳")) label = "二段前跳";
    if (!locomotion_->has(label)) return;

    locomotion_->cut(label);
    if (!isDispose() && getCurrLabel() == label) addJumpNum();
}

// The end of a label.

bool BasicPerson::frameComplete(std::string label) {
    // Must come first, because the gate refuses new labels while this is set.
    forcePlayComplete = false;
    if (label == "起跳") {
        isHoleMovie = false;
        jumpLogic();
        return true;
    }
    if (locomotion_->endsInIdle(label)) return true;
    // Tells whether a rule below has changed the label. If it has, the end is dealt with and the
    // fallbacks further down are skipped.
    const std::string before = getCurrLabel();
    if (ZGameSprite::frameComplete(label)) return true;
    if (isDispose()) return false;
    endRules(label);
    if (isDispose() || getCurrLabel() != before) return false;

    const std::string& current = getCurrLabel();
    // A fallback for a label that no rule has led on: standing, the fighter is forced to idle;
    // hurt in the air and not in a knock-down label, it is released to fall.
    if (!isUnderAttack() && !isFly() && current != defaultWait && !isNoHoleLabel(current) &&
        !currLabelObj.opt("noLoop").truthy()) {
        Log::debug("判定当前动作应该回待机，但是没有回，强制回到待机:" + current, Log::TIP);
        locomotion_->cut(defaultWait);
    } else if (isUnderAttack() && !isXuanyuning && !isBinding && !p_zgs()) {
        Log::debug("判定当前动作应该回正常状态，但是没有回，强制回到正常状态:" + current, Log::TIP);
        if (isFly() && !isAmong(current, kKnockedLabels)) {
            setIsUnderAttack(false);
            checkFallAction(true);
        }
    }
    return false;
}

bool BasicPerson::Locomotion::endsInIdle(const std::string& label) {
    auto& f = fighter;
    const Value record = f.currLabelObj;
    // Both the pending end label and the record's own one must be idle. An end label set from
    // elsewhere is left to the actor's rule.
    if (label != f.getCurrLabel() || f.eLabel.empty() || f.eLabel != f.defaultWait) return false;
    if (!record.opt("e_label").equalsText(f.defaultWait) || record.opt("etmt").isPresent()) return false;
    if (f.isDie || f.isUnderAttack() || f.isXuanyuning || f.p_zgs() || f.isFly() || !f.actArr.empty())
        return false;
    // A skill that waits for the end of this label starts by the actor's own rule.
    if (f.delaySo.isPresent()) return false;

    // The action of the skill is over: the fighter is free again, and its keys choose what comes next.
    f.finAct();
    if (f.isDispose()) return true;
    f.isHoleMovie = false;
    // The flag is set after this call, so the label that `wait` plays cannot use it up.
    f.wait(false, true);
    // Unless its end is held, the clip goes on to its end label, the idle label, once this end is handled,
    // over the walk that `wait` chose: a key held through the blow would then walk only once the idle label
    // had played a whole loop. The walk is taken up again once the idle label plays.
    isWaitAtIdle = !f.isDispose() && !f.isNoEnd && f.getCurrLabel() != f.defaultWait;
    return true;
}

void BasicPerson::chooseAtIdle(const std::string& label) {
    // The gate calls this after the labels it plays. The exchange clears the flag whichever label
    // came, so an old request cannot fire at some later idle.
    if (!std::exchange(locomotion_->isWaitAtIdle, false) || label != defaultWait) return;
    // A walk only, for the player's own keys, chosen once the clip has settled in the idle label, on the next
    // frame.
    if (!isContralStart || keyX == 0 || key_Y != 0) return;
    ZSetTimeout::setTimeout(locomotion_->bind(&Locomotion::walkOnFromIdle), 0);
}

void BasicPerson::Locomotion::walkOnFromIdle() {
    auto& f = fighter;
    // Checked again because the key, the label or the fighter itself may be gone by the time the
    // timer runs.
    if (f.isDispose() || f.isHoleMovie || f.keyX == 0 || !isPlaying(f.defaultWait)) return;
    f.wait();
}

// True means that a rule took the end, even if the label simply stays, as with `noLoop`, 击飞 and
// 被投.
bool BasicPerson::endRules(const std::string& label) {
    if (label != getCurrLabel() || p_zgs()) return false;
    if (currLabelObj.opt("noLoop").truthy() || label == "被吸中结束") return true;

    auto& moves = *locomotion_.operator->();
    if (label == "起跑") {
        isHoleMovie = false;
        // A key released or reversed during the start of the run brakes it instead of reaching 跑.
        if (keyX == 0 || keyX != gameDirection()) {
            if (moves.has("跑停")) {
                gotoPlayLabel("跑停");
            } else {
                wait();
            }
        } else {
            gotoPlayLabel("跑");
        }
    } else if (label == "起走") {
        moves.cut("走");
    } else if (label == "跑停" || label == "走停") {
        isHoleMovie = false;
        wait();
    } else if (label == "倒地") {
        moves.cut("浮空");
        // The bounce is set after the label, since starting the label can stop the mover, and it
        // is cleared afterwards so that it serves once.
        if (boundObj_.isPresent() && zml && !isDispose()) {
            zml->setMovie(boundObj_["xp"].toNumber(), boundObj_["yp"].toNumber(),
                          boundObj_["gravity"].toNumber(), boundObj_["force"].toNumber());
        }
        boundObj_ = nullptr;
    } else if (label == "击倒" && isFly()) {
        if (moves.has("浮空")) moves.cut("浮空");
    } else if (label == "浮空") {
        if (!isFly()) moves.cut("倒地");
    } else if (label == "击飞" || label == "被投") {
        return true;
    } else if (label == "跳界") {
        if (isFly()) return true;
        // `wait` refuses while this is set, so it must be cleared before the call below.
        isJumpLineing = false;
        if (!checkHitFloorAction() && !isUnderAttack() && !isDispose()) {
            isHoleMovie = false;
            wait();
        }
    } else if (!(isFly() && locomotion_->endAloft(label))) {
        if (label == "击落" && !isFly() && moves.has("击倒落地")) {
            moves.cut("击倒落地");
        } else if (!isLoopLabel(label)) {
            isHoleMovie = false;
            // Carries out the turn that the gate had left pending when the turning label started.
            if ((label == "转身" || label == "蹲转") && delayDirection != gameDirection()) turnDirection();
            // A dash that has ended no longer refuses what comes next.
            if (label == "前冲") setCurrPlayLabel("");
            wait(false, true);
        }
    }
    return true;
}

bool BasicPerson::Locomotion::endAloft(const std::string& label) {
    auto& f = fighter;
    // The first test keeps a fall label that has ended from starting itself again; the fighter
    // then just falls.
    if (label != f.d_label && has(f.d_label)) {
        // A mover already under way keeps its own speed.
        if (f.zml && !f.zml->isMoveing) f.zml->setMovie(0, kAirDrift, 1, 0);
        f.gotoPlayLabel(f.d_label);
        return true;
    }
    f.fallFun();
    return false;
}

// Stun.

void BasicPerson::xuanyun(double time) {
    const double now = std::floor(Clock::now());
    // The first two calls within a millisecond are served and the third is dropped, which bounds
    // calls that set each other off.
    if (now == xuanyunCallTime_) {
        if (++xuanyunCallNum_ > kStunCallsPerMs) return;
    } else {
        xuanyunCallTime_ = now;
        xuanyunCallNum_ = 1;
    }
    if (isNaN(time)) time = kDefaultStunMs;
    // A length goes to the buffer logic, and without one the call does nothing. Zero enters the
    // stun directly, as the gate does when it refuses another label.
    if (time != 0) {
        if (const auto buffers = getExecBufferLogic()) buffers->xuanyun(time);
        return;
    }
    locomotion_->enterStun();
}

void BasicPerson::Locomotion::enterStun() {
    auto& f = fighter;
    if (!f.xuanyunZM_ && Util::getMcObject("effect", "眩晕").isPresent())
        f.xuanyunZM_ = make<ZClip>("effect", "眩晕");
    if (f.xuanyunZM_) {
        f.xuanyunZM_->play();
        if (f.xuanyunZM_->parent() != &f) f.addEffect(f.xuanyunZM_);
    }
    // The gate lets `defaultWait` through during a stun, and `wait` comes back to it. Without
    // either label the former idle stays.
    if (has("眩晕开始")) {
        f.defaultWait = "眩晕开始";
    } else if (has("眩晕")) {
        f.defaultWait = "眩晕";
    }
    // A second call during the stun renews the marker and the idle label but plays nothing.
    if (!f.isXuanyuning) {
        // Just the sideways motion stops, so a fighter in the air goes on falling.
        if (f.zml) f.zml->stopMoveX();
        // The fighter's own gate would keep these out, so they go straight to the actor.
        std::string label;
        // On the ground and unhurt it takes the stun idle; in the air it is knocked down, unless
        // it already is. Hurt on the ground, it keeps its present label.
        if (!f.isFly() && !f.isUnderAttack()) {
            f.setIsUnderAttack(true);
            label = f.defaultWait;
        } else if (f.isFly() && !isPlaying("击倒") && !isPlaying("击飞")) {
            label = "击倒";
        }
        if (!label.empty()) {
            f.isHoleMovie = false;
            f.ZGameSprite::gotoPlayLabel(label);
            if (f.isDispose()) return;
            // Sent by hand, because going past the fighter's own gate also skips the event that it
            // sends.
            f.dispatchEventWith(EVENT_GOTOPLAYLABEL, false, label);
        }
    }
    f.isXuanyuning = true;
}

void BasicPerson::xuanyunFin() {
    if (xuanyunZM_) {
        removeEffect(xuanyunZM_);
        xuanyunZM_->dispose();
        xuanyunZM_ = nullptr;
    }
    // Idle label and flag are restored before a label is asked for; otherwise `wait` would choose
    // the stun idle again.
    defaultWait = daiji;
    isXuanyuning = false;
    // Some other label, such as a knock-down, runs on to its own end.
    if (!isAmong(getCurrLabel(), kStunLabels)) return;

    isHoleMovie = false;
    if (locomotion_->has("眩晕结束")) {
        gotoPlayLabel("眩晕结束");
    } else {
        wait();
    }
}

// Player control.

void BasicPerson::contralStart(const Value& libObj, int type) {
    // An existing control is started again with the new type; `libObj` plays no part then.
    if (zc) {
        zc->start(type);
        return;
    }
    const Ref<BasicPerson> self(this);
    if (Util::ContralClass) {
        // If the configured class is not found or its creation fails, `zc` stays empty and the
        // plain control below takes its place.
        guardQuietly([&] {
            if (const auto made = ClassInfo::find(*Util::ContralClass))
                zc = made->createAs<ZContral>(self, libObj, nullptr, type);
        });
    }
    if (!zc) zc = make<ZContral>(self, libObj, nullptr, type);
    hitColor = kPlayerHitColor;
    critHitColor = kPlayerCritColor;
}

void BasicPerson::contralStop(bool noUpKey) {
    if (!zc) return;
    // The label is read before the keys are let go, which would already end a run.
    const bool isStarting = locomotion_->isPlaying("起跑");
    const bool isRunning = locomotion_->isPlaying("跑");
    zc->stop(noUpKey);
    zc->setVisible(false);
    // The keys were not let go, so a run under way is left as it is.
    if (noUpKey) return;

    if (isStarting && locomotion_->has("起走")) {
        locomotion_->cut("起走");
    } else if (isRunning && locomotion_->has("走")) {
        locomotion_->cut("走");
    }
}

bool BasicPerson::isContralStop() const {
    // A fighter without a control counts as stopped.
    return !zc || zc->isContralStop();
}

}  // namespace quorin
