/*
 * Starts labels on an actor, decides what follows when one ends, and runs the follow-ups for
 * landing, falling, getting up and dying. gotoPlayLabel has the name admitted, clears up after the
 * old label, starts the clip, then applies the new record's skills, impulse, landing label, border
 * pushing and shadow. frameComplete takes the end of a label through an ordered list of cases,
 * many of which lead back into gotoPlayLabel. The Labels facet holds the timers, the repeat guard
 * and the saved isNoEnd flag that both paths share. Callbacks on the way may dispose the actor,
 * hence the repeated isDispose checks.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/combat/ZMoveLogic.h"
#include "game/world/FireEffectLogic.h"
#include "game/world/ZWorld.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

// The actor: playing and ending labels.

namespace quorin {
namespace {

using C = ZGameSprite;

/// A projectile that has flown this long, this fast and this high has lost its way; ms and design pixels.
constexpr double kStrayPropMs = 5000;
// Multiplied by Util::powerScale before the comparison: at a scale of 0.5 a prop must be faster
// than 100.
constexpr double kStrayPropSpeed = 200;
/// How near a border or a pushing area the edge label takes over, in design pixels.
constexpr double kEdgeReach = 500;
/// The longest wait before getting up, in ms.
constexpr double kGetUpDelayMs = 1000;
constexpr double kFadeOutSeconds = 1;
/// Fall checks closer together than this are one, in ms.
constexpr double kFallCheckMs = 100;
/// An action sequence that has run this long keeps its target when it leaves locomotion, in ms.
constexpr double kKeepTargetMs = 200;

/// The note of an actor left in the air without a fall label of its own.
constexpr std::string_view kStillInTheAir =
    " 已经播放完毕，但是人物还在空中，动作既不是循环播放，也不是不循环播放动画，所以强制转换动画到“";

// The labels that admit still lets through while isJumpLineing is set.
constexpr std::string_view kLaneChangeLabels[] = {"走", "跑", "跳界"};
// When one of these ends in the air, frameComplete calls fallFun before it looks for a follow-up.
constexpr std::string_view kKnockLabels[] = {"击倒", "击飞", "击落"};
// A living actor that ends one of these gets up after a random wait if it has 起身; a dead one stops
// on its frame. playDieLabel also looks the death label up here.
constexpr std::string_view kLyingLabels[] = {"击倒落地", "击飞落地", "躺"};

// N is deduced from the array, so a list above can grow without a count to change.
template <size_t N>
bool isOneOf(std::string_view label, const std::string_view (&labels)[N]) {
    return std::ranges::find(labels, label) != std::end(labels);
}

bool hasPart(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// A knock's impulse where the designer gave none: {px, py, gravity}, in design units.
struct KnockDefault {
    std::string_view label;
    // NaN means that the knock has no default on this axis, and writeKnockDefaults then leaves px
    // out of the record.
    double px;
    double py;
};
constexpr KnockDefault kKnockDefaults[] = {
    {"击飞", -20, -20}, {"击倒", -15, -20}, {"击落", kNaN, 15}, {"躺", kNaN, 15}};
// Also fills in for a designer's own p_o record that gives no gravity.
constexpr double kKnockGravity = 2;

/// A speed, unless the motion already has a stronger one.
double stronger(double own, double running) {
    // Compares sizes but returns the signed value, and a tie keeps the own one: stronger(-20, -30)
    // is -30, while stronger(-20, 20) stays -20.
    return std::abs(running) > std::abs(own) ? running : own;
}

// Initialized with the other namespace-scope objects. The strings are the names these members are
// registered under, so renaming a C++ member must leave its string alone.
const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("frameComplete", &C::frameComplete)
                          .method("gotoPlayEndLabel", &C::gotoPlayEndLabel)
                          .method("playDieLabel", &C::playDieLabel)
                          .method("hiddenDie", &C::hiddenDie)
                          .method("qishen", &C::qishen)
                          .method("cancelQishen", &C::cancelQishen)
                          .method("checkFallAction", &C::checkFallAction)
                          .method("checkHitFloorAction", &C::checkHitFloorAction)
                          .method("checkDelaySoHandle", &C::checkDelaySoHandle)
                          .property("f_label", &C::f_label, &C::setF_label)
                          .property("defaultContralRun", &C::defaultContralRun, &C::setDefaultContralRun)
                          .method("wait", &C::wait)
                          .method("gotoPlayActFin", &C::gotoPlayActFin)
                          .method("key_d", &C::key_d)
                          .staticField("minCheckLabelTime", &C::minCheckLabelTime)
                          .staticField("isAutoBackTimeScale", &C::isAutoBackTimeScale)
                          .field("isHoleMovie", &C::isHoleMovie)
                          .field("currLabelObj", &C::currLabelObj)
                          .field("defaultWait", &C::defaultWait)
                          .field("d_label", &C::d_label)
                          .field("defaultDieLabel", &C::defaultDieLabel)
                          .field("beLabel", &C::beLabel)
                          .field("isModifyF_label", &C::isModifyF_label)
                          .field("onlyPlayLabel", &C::onlyPlayLabel)
                          .field("onlyAllowLabel", &C::onlyAllowLabel)
                          .field("forcePlayComplete", &C::forcePlayComplete)
                          .field("forcePlayDieLabel", &C::forcePlayDieLabel)
                          .field("isNoHiddenDie", &C::isNoHiddenDie)
                          .field("isCheckFrameCompleteFly", &C::isCheckFrameCompleteFly)
                          .field("isSkillWD", &C::isSkillWD)
                          .field("inLogicCheckBorder", &C::inLogicCheckBorder)
                          .field("g_asn", &C::g_asn)
                          .field("gotoPlayTime", &C::gotoPlayTime)
                          .field("gotoPlayParentTime", &C::gotoPlayParentTime)
                          .field("gotoNoWaitTime", &C::gotoNoWaitTime)
                          .field("isOnHitLabelTime", &C::isOnHitLabelTime)
                          .field("moveState", &C::moveState)
                          .field("fightIniting", &C::fightIniting)
                          .field("isZuandiIng", &C::isZuandiIng)
                          .field("zuandiAIType", &C::zuandiAIType)
                          .field("jumpOutLabel", &C::jumpOutLabel);

}  // namespace

// The label state and steps that belong to one actor, kept apart from ZGameSprite's own members.
// The steps are split as gotoPlayLabel and frameComplete call them, and they reach the actor
// through the facet's reference.
struct ZGameSprite::Labels : ActorFacet {
    using ActorFacet::ActorFacet;

    /// The refusals that come before anything changes; a refused label gives nothing back.
    std::optional<std::string> admit(std::string label, bool& reverse);
    void leaveLabel(const std::string& label, const Value& next);
    void leaveLocomotion();
    void takeLabel(const std::string& label, const Value& record);
    void addLabelSkills(const std::string& label);
    static void writeKnockDefaults(const std::string& label, const Value& record);
    void startImpulse(const std::string& label, const Value& record);
    void chooseLandingLabel(const std::string& label, const Value& record);
    void rejoinPushing(const std::string& label, const Value& record);
    void showShadow(const Value& record);

    bool isNearEdge() const;
    // True when the end has been dealt with, which includes an end label that is still waiting for
    // its delay.
    bool playEndLabel(const std::string& label, const Value& record);
    void endLabelTimeout();
    void reactionWaitOver();
    void cancelTimers();
    void holdEnd();
    void restoreEnd();
    // False does not mean that nothing was played: the landing label is started and false still
    // returned, so that frameComplete goes on to its death check.
    bool endOnGround(const std::string& label, const Value& record);
    bool endInTheAir(const std::string& label);

    /// The repeat guard: the last label that passed it, and when (wall clock).
    std::string parentLabel;
    // NaN makes the first comparison false, so the very first label passes the guard.
    double parentLabelTime = kNaN;
    /// The end label's delay, the wait for a reaction's least length, and the get-up.
    int endLabelTime = 0;
    // Zero stands for no timer in all three ids.
    int delaygotoEndLabelID = 0;
    int qishenID = 0;
    /// The end label is held back for its delay; the clip's own follow-up must not play it meanwhile.
    bool isHoldingEnd = false;
    // What isNoEnd was before holdEnd; meaningful while isHoldingEnd is set.
    bool wasNoEnd = false;
    /// Wall clock.
    double parentCheckFallTime = kNaN;
    // Non-null from the start of the fade on, which is how hiddenDie knows not to start a second
    // one.
    Ref<Tween> fade;
};

// Plays a label and returns its record, or null if the label was refused or the clip gave no
// record. The name may change on the way: admit strips a reverse marking and a front part and can
// put isPastMoveLabel in its place.
Value ZGameSprite::gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd, bool reverse) {
    // Keeps the actor alive to the end of the call, even if a callback below disposes it and drops
    // the last other reference.
    const Ref<ZGameSprite> self(this);
    const auto admitted = labels_->admit(std::move(label), reverse);
    if (!admitted) return nullptr;
    label = *admitted;

    // Looked up before the clip switches, because leaveLabel needs to know whether the coming
    // label has noStopPower.
    const Value next = getLabelObj(label);
    labels_->leaveLabel(label, next);
    removeOptionAreas();

    // Cleared so that the check after the clip call can tell whether the first frame's area was
    // already handled during that call; if not, it is handled there by hand.
    isAreaHandle = false;
    const Value record = ZGameClip::gotoPlayLabel(label, isPlayToEnd, reverse);
    if (record.isAbsent()) return nullptr;
    // The first frame's events may have ended the actor.
    if (isDispose()) return record;

    isOnHitLabelTime = kNaN;
    if (!isAreaHandle) areaHandle(currFrameObj.opt("area"));
    // Adding the label's skills can dispose the actor or start another label. In the second case
    // the nested call has set up the newer label, and going on here would overwrite it with the
    // older record.
    labels_->takeLabel(label, record);
    if (isDispose()) return record;
    if (currPlayLabel() != label) return record;

    // Must come before startImpulse, which reads px, py and p_o from the same record.
    labels_->writeKnockDefaults(label, record);
    if (!record.opt("ea").truthy()) clickAObj = nullptr;
    labels_->startImpulse(label, record);
    if (isDispose()) return record;
    // Up to here currLabelObj still describes the previous label.
    currLabelObj = record;
    labels_->chooseLandingLabel(label, record);
    // An actor on the ground is put back to height zero, unless the label is an 空中 one or keeps
    // its power.
    if (!isFly() && !hasPart(label, "空中") && !record.opt("noStopPower").truthy()) setJumpY(0);
    if (isDispose()) return record;
    labels_->rejoinPushing(label, record);
    if (isDispose()) return record;
    labels_->showShadow(record);

    setTurnEnable(record.opt("turnEnable").truthy());
    g_asn = record.opt("asn").numberOr(kNaN);
    // Queued actions take over from a label's own end, but a hurt fighter plays none of them: a hit reaction
    // keeps its way back, or a second blow landing on a skill pressed after the first left the fighter
    // standing in the reaction for good.
    eLabel = actArr.empty() || checkIsUnderAttack(label) ? record.opt("e_label").str() : "";
    beLabel = record.opt("be_label").str();
    record.opt("cx").truthy() ? ghostStart(record) : ghostStop();
    if (label == defaultWait) measureWaitArea();
    if (cn == kClassName) dispatchEventWith(EVENT_GOTOPLAYLABEL, false, label);
    return record;
}

// Returns the name to play, or nothing if refused. The order matters: the cheap refusals come
// first, and the timers of the old label are dropped only once nothing can refuse the new one, so
// a refused label leaves a waiting follow-up in place.
std::optional<std::string> ZGameSprite::Labels::admit(std::string label, bool& reverse) {
    ZGameSprite& a = actor;
    if (a.isShowfuing) return std::nullopt;

    const double now = Clock::now();
    // Compares the name as it was asked for, before any marking is stripped. A refused repeat does
    // not renew the time: with a minimum of 50 ms and requests at 0, 30 and 60 ms, the one at 30
    // is dropped and the one at 60 passes.
    if (label == parentLabel && now - parentLabelTime < minCheckLabelTime) {
        Log::debug("跳转标签过于频繁，优化掉了:" + label, Log::TIP);
        return std::nullopt;
    }
    // Stamped before the refusals below, so a label they turn down still counts as the last one
    // for the repeat guard.
    parentLabel = label;
    parentLabelTime = now;

    if (label != a.currPlayLabel()) a.minGotoI = 0;
    // A reversed name is played as its plain label with the direction flag set for the caller.
    if (const auto plain = reversedLabel(label)) {
        label = std::string(*plain);
        reverse = true;
    }
    // Set by takeLabel for a record that must run to its end; frameComplete lifts it.
    if (a.forcePlayComplete) return std::nullopt;
    label = std::string(a.withoutFrontLabel(label));
    if (a.isJumpLineing && !isOneOf(label, kLaneChangeLabels)) return std::nullopt;
    // While onlyAllowLabel is set, that one label gets through, and not a second time while it is
    // already playing.
    if (!a.onlyAllowLabel.empty() && (label != a.onlyAllowLabel || a.currPlayLabel() == label))
        return std::nullopt;
    if (a.isBinding) return std::nullopt;

    a.onHitObj = nullptr;
    if (!a.getIsExistLabel(label)) {
        const std::string who = a.name.empty() ? "" : "名字:" + a.name + " ";
        Log::debug(who + "不存在的标签:" + label, Log::ERROR);
        return std::nullopt;
    }
    // A set isPastMoveLabel replaces whatever was asked for, and is refused if it is already
    // playing.
    if (!a.isPastMoveLabel.empty()) {
        label = a.isPastMoveLabel;
        if (a.currPlayLabel() == label) return std::nullopt;
    }
    if (label == "弹刀") {
        a.actArr.clear();
        a.clearBufferAction();
    }
    if (a.isApart) return std::nullopt;

    a.isCancelPast = true;
    // A new label drops every follow-up that waits on a timer.
    cancelTimers();
    // The timer that would have handed isNoEnd back has just been cancelled, so it is handed back
    // here; otherwise the new label would inherit the hold and gotoPlayEndLabel would do nothing.
    restoreEnd();
    return label;
}

// What the label that is ending leaves behind.
void ZGameSprite::Labels::leaveLabel(const std::string& label, const Value& next) {
    // Runs before the clip switches, so currPlayLabel still names the old label here.
    ZGameSprite& a = actor;
    const std::string& current = a.currPlayLabel();
    // Restarting the same label keeps the camera scale, the tween and the area mask.
    if (label != current) {
        if (a.isCameraModify) {
            a.isCameraModify = false;
            if (const auto scene = a.placedWorld()) scene->backCamerScale();
        }
        if (a.zml) a.zml->endS_xy();
        a.tweenObj = nullptr;
        a.removeAreaMask();
    }
    if (a.isDie && hasPart(label, a.defaultDieLabel)) a.clearuarea();
    if (a.fel) a.fel->stop();
    a.checkFireEffect = false;
    if (label == "待机") a.clearPassHit();

    a.currSkill.clear();
    a.checkWorldCamera(false);
    a.isExecsoType = 0;
    // A queued skill is dropped with the old label unless a skill is running or its con text
    // contains 无技能 or 动作:, which let it wait on.
    if (a.delaySo.isPresent() && !a.isCurrSkilling()) {
        const std::string con = a.delaySo.opt("con").str();
        if (!hasPart(con, "无技能") && !hasPart(con, "动作:")) a.delaySo = nullptr;
    }
    a.setClickGotoLabel("");

    // Remembers the label whose areas carry over. Going back to that label or into 防御挨打 keeps the
    // memory; another label clears it.
    if (a.getLabels().opt("extendsArea").truthy()) {
        a.extendsArea = current;
    } else if (a.extendsArea != label && label != "防御挨打") {
        a.extendsArea.clear();
    }
    // Things that are not fighters lose their motion at a label change unless the next record has
    // noStopPower; startImpulse may set a new one afterwards.
    if (!a.isFighter() && !next.opt("noStopPower").truthy() && a.zml) a.zml->stopMove();

    const bool isLocomotion = current == a.defaultWait || current == "转身" || checkIsWalk(current);
    if (label != current && isLocomotion) leaveLocomotion();
    if (isDebugArea) Log::debug(a.name + "正在播放动作:" + label);
}

// Runs when the actor leaves its wait, turn or walk label for a different one, and notes that
// moment in gotoNoWaitTime.
void ZGameSprite::Labels::leaveLocomotion() {
    ZGameSprite& a = actor;
    a.gotoNoWaitTime = ZSetTimeout::getNow();
    a.isSkillWD = false;
    a.setIsNoUnderAttack(false);
    a.resetCameraOffset();
    // Exactly 200 ms is not yet long: at 200 backHited is called, at 201 a running sequence skips
    // it.
    const bool isLongSequence = a.actplayStart && a.actPassTime > kKeepTargetMs;
    if (!isLongSequence) a.backHited();
}

void ZGameSprite::Labels::takeLabel(const std::string& label, const Value& record) {
    ZGameSprite& a = actor;
    // Set after this label was admitted, so it blocks the labels that come next and not this one.
    if (record.opt("forcePlayComplete").truthy()) a.forcePlayComplete = true;
    if (record.opt("nca").truthy()) {
        a.delayHitPlay.clear();
        a.onHitHostTime = kNaN;
        a.setHitStop(false);
    }
    // On the server clock, against which the skill conditions measure how long a label has run.
    a.gotoPlayParentTime = a.gotoPlayTime;
    a.gotoPlayTime = ZSetTimeout::getNow();
    if (a.isCheckSkillIco()) a.checkShowSkillIco();
    addLabelSkills(label);
}

void ZGameSprite::Labels::addLabelSkills(const std::string& label) {
    ZGameSprite& a = actor;
    const Value bound = a.skillActionObj.opt(label);
    if (bound.isList()) {
        // Works on a snapshot, since addSkill may change the bound list, and goes from last to
        // first: rows A, B, C are added as C, B, A. It stops as soon as a skill disposes the
        // actor.
        const auto rows = bound.peek<List>()->snapshot();
        for (auto it = rows.rbegin(); it != rows.rend() && !a.isDispose(); ++it) a.addSkill(*it);
    } else if (bound.isRecord()) {
        a.addSkill(bound);
    }
}

// Knocks move even where the designer gave no impulse; the record keeps what is written.
void ZGameSprite::Labels::writeKnockDefaults(const std::string& label, const Value& record) {
    for (const auto& knock : kKnockDefaults) {
        if (label != knock.label) continue;
        if (!isNaN(knock.px) && !record.has("px")) record.set("px", knock.px);
        if (!record.has("py")) record.set("py", knock.py);
        if (!record.has("p_o")) record.set("p_o", Value::record({{"gravity", kKnockGravity}}));
        const Value motion = record["p_o"];
        // A p_o that the designer wrote without gravity keeps its other entries, such as force,
        // and gains the default.
        if (motion.isRecord() && !motion.has("gravity")) motion.set("gravity", kKnockGravity);
    }
    // noLoop also makes checkFallAction treat these labels as endless, so it leaves them alone
    // unless forced.
    if ((label == "击倒落地" || label == "击飞落地") && !record.has("noLoop")) record.set("noLoop", true);
}

// Gives the motion the label's speed, force and gravity, scaled from design units. Without a world
// or a motion logic it does nothing.
void ZGameSprite::Labels::startImpulse(const std::string& label, const Value& record) {
    ZGameSprite& a = actor;
    if (!a.placedWorld() || !a.zml) return;
    // A reference of its own keeps the motion alive through setMovie even if the actor lets go of
    // it meanwhile.
    const Ref<ZMoveLogic> motion = a.zml;
    const double unit = Util::powerScale;
    const Value options = record.opt("p_o");
    const double force = options.opt("force").numberOr(0) * unit;
    const double gravity = options.opt("gravity").numberOr(0) * unit;

    // One given axis is enough, and the other then counts as 0.
    if (record.has("px") || record.has("py")) {
        double xp = record.opt("px").numberOr(0) * unit;
        double yp = record.opt("py").numberOr(0) * unit;
        double f = force;
        double g = gravity;
        // A hit on a living actor must not slow it down. With px -20 at scale 1 and a running xp
        // of -30 the result is -30; with a running xp of 12 it is -20. The dead take the label's
        // values as they are.
        if (checkIsUnderAttack(label) && !a.isDie) {
            xp = stronger(xp, motion->xp);
            yp = stronger(yp, motion->yp);
            f = stronger(f, motion->force);
            g = stronger(g, motion->gravity);
        }
        // setMovie takes gravity before force.
        motion->setMovie(xp, yp, g, f);
    } else if (options.isPresent()) {
        // Options without px or py change gravity and force and leave the running speed as it is.
        motion->setMovie(motion->xp, motion->yp, gravity, force);
    }
}

void ZGameSprite::Labels::chooseLandingLabel(const std::string& label, const Value& record) {
    ZGameSprite& a = actor;
    // A landing label marked as modified outlives the label change; setF_label would clear that
    // mark.
    if (a.isModifyF_label) return;
    // A key that is present wins even if its text is empty, which leaves the label without a
    // landing.
    if (record.has("f_label")) {
        a.setF_label(record["f_label"].str());
        return;
    }
    std::string landing;
    if (label == "击倒" || label == "击飞" || label == "撞墙" || label == "击落") {
        // 击飞 tries its own landing first and the other three try 击倒落地 first; each falls back on
        // the other's, and an actor with neither gets an empty landing label.
        const std::string first = label == "击飞" ? "击飞落地" : "击倒落地";
        const std::string second = label == "击飞" ? "击倒落地" : "击飞落地";
        if (a.getIsExistLabel(first)) {
            landing = first;
        } else if (a.getIsExistLabel(second)) {
            landing = second;
        }
    }
    a.setF_label(landing);
}

// Switches border checks back on if the previous label had them off, then lets the record's ncb
// switch them off again. The check at the end runs when they were off before and are on now, so an
// actor that ended up past a border is caught at once.
void ZGameSprite::Labels::rejoinPushing(const std::string& label, const Value& record) {
    ZGameSprite& a = actor;
    bool isRejoined = false;
    if (!a.inLogicCheckBorder && !a.p_zgs()) {
        a.inLogicCheckBorder = true;
        isRejoined = true;
    }
    if (record.opt("isNoHold").truthy()) {
        a.isHoleMovie = false;
        // A story that holds the game keeps a stopping run where it is.
        if (label == "跑停" && Util::checkIsHold()) a.isHoleMovie = true;
    }
    if (record.opt("ncb").truthy()) a.inLogicCheckBorder = false;
    if (isRejoined && a.inLogicCheckBorder && a.isCheckBorder()) a.checkBorder();
}

// A hidden shadow wins over the shadow type. Otherwise type 1 is shown in full and moved into
// place, and the rest use defShadowAL, or full alpha when no shadow colour is set.
void ZGameSprite::Labels::showShadow(const Value& record) {
    ZGameSprite& a = actor;
    if (!a.shadowImg) return;
    if (record.opt("hsha").truthy() || a.isZuandiIng) {
        a.shadowImg->setAlpha(0);
    } else if (a.shadowType() == 1) {
        a.shadowImg->setAlpha(1);
        a.flushShadowPosition();
    } else {
        a.shadowImg->setAlpha(isNaN(a.shadowColor()) ? 1 : a.defShadowAL);
    }
}

// The end of a label.

bool ZGameSprite::frameComplete(std::string label) {
    const Ref<ZGameSprite> self(this);
    isOnHitLabelTime = kNaN;
    // Copied now because a follow-up label would replace currLabelObj while this record is still
    // needed.
    const Value record = currLabelObj;

    // A label with a landing set that ends on the ground goes through the touchdown instead of its
    // own end.
    if (!f_label_.empty() && !isFly()) {
        onTouchFloor();
        return true;
    }
    if (label == "瞬移开始" && !getIsExistLabel("后跳")) {
        magicMove();
        return true;
    }
    if (label == "销毁") {
        dispose();
        return true;
    }
    // Height is negative upwards, hence the sign change on jumpY. All of the conditions must hold,
    // so a slow or low prop is left alone whatever its age.
    if (!isFighter() && zml && !zml->checkCurrDisposeing() && zml->autoRotation &&
        Clock::now() - createTime > kStrayPropMs && -jumpY() > minJumpY &&
        std::abs(zml->xp) > kStrayPropSpeed * Util::powerScale) {
        Log::debug("异常的飞行道具，强制销毁掉:" + mcName() + " r:" + quorin::toText(rotation()), Log::ERROR);
        zml->autoDispose();
        if (isDispose()) return true;
    }

    if (!bianshenLabel.empty() && label == bianshenLabel) bianshenLabel.clear();
    // Lifted before the follow-ups below, since admit would refuse them while it is set.
    forcePlayComplete = false;
    if (isOneOf(label, kKnockLabels) && isFly()) fallFun();
    // Cleared before the event goes out, so a listener can already start a different label.
    if (!onlyAllowLabel.empty() && label == onlyAllowLabel) {
        onlyAllowLabel.clear();
        dispatchEventWith(EVENT_ALLOW_LABEL_PLAY);
    }
    if (const Function hook = Util::plugin("stopHitTimeCheck"))
        guard("stopHitTimeCheckErr:", [&] { hook(self); });
    if (isDispose()) return true;

    if (p_zgs()) return true;
    if (label == "死亡销毁") {
        dispose();
        return true;
    }
    // Steps through the stun from 眩晕开始 to 眩晕 to 眩晕循环 as far as those labels exist. It returns true
    // even without a next step, so no other follow-up breaks the stun.
    if (isXuanyuning && hasPart(label, "眩晕") && !isFly() && label != "起身") {
        if (label == "眩晕开始" && getIsExistLabel("眩晕")) {
            gotoPlayLabel("眩晕");
        } else if (label == "眩晕" && getIsExistLabel("眩晕循环")) {
            gotoPlayLabel("眩晕循环");
        }
        return true;
    }
    if (record.opt("f_r").isPresent()) {
        dispose();
        return true;
    }
    if (delaySo.isPresent() && !isUnderAttack()) {
        const Value delay = delaySo.opt("delay");
        // A delay names the label to wait for, or is "max" for the end of whichever label is
        // playing. Delays given as numbers are handled by checkDelaySoHandle.
        if (delay == label || delay == "max") {
            // A copy: starting the skill clears the queue, which would empty the skill being started. It
            // starts without asking for its delay again: the label it waited for is still the current one as
            // it ends, so the delay would hold once more and queue it anew, to come out only once the fighter
            // had stood idle for a while.
            const Value queued = delaySo;
            execSoFun(queued, false);
            return true;
        }
    }
    if (!beLabel.empty() && labels_->isNearEdge()) {
        // Emptied before the label starts, because gotoPlayLabel writes the new label's be_label
        // into it; emptying it afterwards would wipe that.
        const std::string edge = std::exchange(beLabel, "");
        isHoleMovie = false;
        gotoPlayLabel(edge);
        return true;
    }
    if (labels_->playEndLabel(label, record)) return true;
    if (labels_->endOnGround(label, record)) return true;
    if (isDispose()) return true;

    // Reached by a dead actor when no earlier case took the end. The labels listed here are the
    // last of a death and lead to the fade; another one leads to the death label first.
    if (isDie) {
        if (label == defaultDieLabel || label == "死亡结束" || label == "击倒落地死亡" ||
            label == "击飞落地死亡") {
            hiddenDie();
            return true;
        }
        playDieLabel();
        if (isDispose()) return true;
    }
    // Calls the clip's version directly, so none of the refusals, impulses or landing choices of
    // this class apply to d_label.
    if (jumpY() < 0 && !d_label.empty() && getIsExistLabel(d_label) && currPlayLabel() != d_label)
        ZGameClip::gotoPlayLabel(d_label);
    return false;
}

bool ZGameSprite::Labels::isNearEdge() const {
    const ZGameSprite& a = actor;
    const auto scene = a.placedWorld();
    if (!scene) return false;
    // Half the actor's width plus the scaled reach: a width of 100 at scales of 1 gives 550, so a
    // right border at 1000 counts from x just above 450.
    const double reach = toInt(a.width() / 2) + kEdgeReach * Util::powerScale * a.jScale();
    const double x = a.x();
    const int facing = a.gameDirection();
    // A border is tested on the side the actor faces, and NaN means that the world has none there.
    if (facing == 1 && !isNaN(scene->rightBorder) && scene->rightBorder - x < reach) return true;
    if (facing == -1 && !isNaN(scene->leftBorder) && x - scene->leftBorder < reach) return true;

    for (const Value& group : scene->areaBorders) {
        for (const auto& [id, entry] : group.entries()) {
            const std::vector<Value> areas =
                entry.isList() ? entry.peek<List>()->snapshot() : std::vector{entry};
            for (const Value& area : areas) {
                if (!area.opt("isPush").truthy() || area.opt("disable").truthy()) continue;
                const int lane = area.opt("line").intOr(0);
                // Lane 0, also the default, stands for an area that spans all lanes.
                if (lane != 0 && lane != a.line()) continue;
                const double left = area.opt("x").numberOr(kNaN);
                const double right = left + area.opt("w").numberOr(0);
                // The near side must lie strictly ahead, so an area the actor is already inside
                // does not count. A missing x is NaN, which fails both tests.
                if (facing == 1 && left > x && left - x < reach) return true;
                if (facing == -1 && right < x && x - right < reach) return true;
            }
        }
    }
    return false;
}

bool ZGameSprite::Labels::playEndLabel(const std::string& label, const Value& record) {
    ZGameSprite& a = actor;
    if (a.eLabel.empty()) return false;
    // An end label equal to the default wait that this record did not ask for is left aside, so
    // that endOnGround can try queued actions or a landing first.
    if (a.eLabel == a.defaultWait && a.eLabel != record.opt("e_label").str()) return false;
    // A corpse lies as it fell, and the clip must not follow it up either.
    if (record.opt("noLoop").truthy() && label.starts_with("尸体")) {
        holdEnd();
        return true;
    }

    // An earlier delay is replaced, so a single end label is pending at a time.
    if (endLabelTime) ZSetTimeout::clearTimeout(endLabelTime);
    endLabelTime = 0;
    const double delay = record.opt("etmt").numberOr(0);
    if (delay > 0) {
        a.stop();
        // An AI actor waits a random part of the delay: 800 ms with a draw of 0.25 becomes 200,
        // which keeps a group from moving in step.
        const double wait = a.ai ? delay * Random::next() : delay;
        // Held back, the clip must not follow the label up itself.
        holdEnd();
        endLabelTime = ZSetTimeout::setTimeout(bind(&Labels::endLabelTimeout), wait);
    } else {
        a.gotoPlayEndLabel();
    }
    return true;
}

void ZGameSprite::Labels::endLabelTimeout() {
    // Both resets come before the end label. A spent id must not be cancelled by the label change
    // that follows, and gotoPlayEndLabel returns at once while isNoEnd is still held.
    endLabelTime = 0;
    restoreEnd();
    if (!actor.isDispose()) actor.gotoPlayEndLabel();
}

void ZGameSprite::Labels::reactionWaitOver() {
    delaygotoEndLabelID = 0;
    restoreEnd();
    if (!actor.isDispose()) actor.gotoPlayEndLabel();
}

// Can be called again while holding. Without the first check a second call would save the held
// value, and restoreEnd would then leave isNoEnd on.
void ZGameSprite::Labels::holdEnd() {
    if (isHoldingEnd) return;
    wasNoEnd = actor.isNoEnd;
    isHoldingEnd = true;
    actor.isNoEnd = true;
}

// Gives back the earlier value instead of false, so an isNoEnd set by someone else survives the
// hold.
void ZGameSprite::Labels::restoreEnd() {
    if (!isHoldingEnd) return;
    isHoldingEnd = false;
    actor.isNoEnd = wasNoEnd;
}

bool ZGameSprite::Labels::endOnGround(const std::string& label, const Value& record) {
    ZGameSprite& a = actor;
    if (isOneOf(label, kLyingLabels)) {
        if (!a.isDie && a.getIsExistLabel("起身")) {
            // Ending a lying label in the air still counts as landing, and that may dispose the
            // actor.
            if (a.isFly()) a.onTouchFloor();
            if (a.isDispose()) return true;
            a.stop();
            if (qishenID) ZSetTimeout::clearTimeout(qishenID);
            // The random wait keeps fallen actors from rising together. Another label cancels it
            // through cancelTimers.
            qishenID = ZSetTimeout::setTimeout(a.bind(&C::qishen), Random::next() * kGetUpDelayMs);
            return true;
        }
        if (a.isDie) a.stop();
    }
    // A reaction without an end label goes back to frameComplete, where a dead actor still reaches
    // its death label.
    if (a.isUnderAttack()) return false;

    // Queued actions come before a finished sequence, and both come before the fall and landing
    // cases.
    if (!a.actArr.empty()) {
        a.gotoPlayActFin();
        return true;
    }
    if (a.actplayStart) {
        a.finAct();
        // finAct may dispose the actor or change the queue, so delaySo is read after it.
        if (const Value queued = a.delaySo; queued.isPresent() && !a.isDispose()) a.execSoFun(queued);
        return true;
    }
    if (a.isFly() && a.isCheckFrameCompleteFly) return endInTheAir(label);

    // Written to the field directly, which leaves isModifyF_label and touchFloorRotation as they
    // are, unlike setF_label.
    if (a.f_label_.empty()) a.f_label_ = record.opt("f_label").str();
    if (!a.f_label_.empty() && a.getIsExistLabel(a.f_label_)) {
        a.isHoleMovie = false;
        a.gotoPlayLabel(a.f_label_);
    }
    return false;
}

// Chooses what a flyer or a jumper does when a label runs out in the air, and reports the end as
// handled in each case.
bool ZGameSprite::Labels::endInTheAir(const std::string& label) {
    ZGameSprite& a = actor;
    if (label == "飞转" || label == "飞左转" || label == "飞右转") {
        // A turn is completed now if the actor does not yet face the way it was asked to.
        if (a.delayDirection != a.gameDirection()) a.turnDirection(true);
        if (!a.isDispose()) a.wait();
    } else if (a.getIsExistLabel("飞待机")) {
        if (label == "起飞" || label == "起身飞") {
            a.gotoPlayLabel("飞待机");
        }
        if (!a.isDispose()) a.wait();
    } else {
        // Without a flying wait the actor cannot stay up: it takes a falling label if one fits,
        // and then falls.
        a.checkFallAction();
        if (!a.isDispose()) a.fallFun();
    }
    return true;
}

// Plays eLabel, but first lets a hit reaction last as long as onHitHostTime asks. The timer set
// here leads back into this method, which measures the time again.
void ZGameSprite::gotoPlayEndLabel() {
    if (isNoEnd) return;
    if (labels_->delaygotoEndLabelID) ZSetTimeout::clearTimeout(labels_->delaygotoEndLabelID);
    labels_->delaygotoEndLabelID = 0;

    if (isUnderAttack() && !isNaN(onHitHostTime)) {
        // The hit is stamped on the server clock; the wait itself runs on the game clock.
        const double rest = onHitHostTime - (ZSetTimeout::getNow() - onHitTime);
        if (rest > 0) {
            // Meanwhile the clip must not follow the label up by itself.
            labels_->holdEnd();
            labels_->delaygotoEndLabelID =
                ZSetTimeout::setTimeout(labels_->bind(&Labels::reactionWaitOver), rest);
            if (currPlayLabel() == "击倒落地") stop();
            return;
        }
    }
    // Reset so that the next end label does not wait for a hit that is already paid off.
    onHitHostTime = kNaN;
    isHoleMovie = false;
    if (!eLabel.empty()) gotoPlayLabel(eLabel);
}

// Brings a dead actor to its death label, or straight to hiddenDie when it has none, is already in
// it, or lies on the ground without forcePlayDieLabel.
void ZGameSprite::playDieLabel() {
    if (isShowfuing) return;
    const std::string& current = currPlayLabel();
    if (!isFly() && current != defaultDieLabel && !hasPart(current, "死亡")) {
        setJumpY(0);
        const bool isLying =
            hasPart(current, "击倒落地") || hasPart(current, "击飞落地") || hasPart(current, "撞墙落地");
        if (isLying) {
            // With forcePlayDieLabel set, an actor whose death label is itself a fall or a lying
            // one is not raised, as it would get up just to drop again.
            if (!forcePlayDieLabel) {
                hiddenDie();
            } else if (!isOneOf(defaultDieLabel, kLyingLabels) && defaultDieLabel != "击倒") {
                // It gets up to die standing; the end of getting up brings the death label.
                gotoPlayLabel("起身");
            }
            if (!isDispose() && !isPlay()) play();
            return;
        }
    }

    isHoleMovie = false;
    // The fallback is stored in the field, so frameComplete's comparison with defaultDieLabel
    // recognizes the end of 击倒 as the end of the death.
    if (!getIsExistLabel(defaultDieLabel) && getIsExistLabel("击倒")) defaultDieLabel = "击倒";
    if (!getIsExistLabel(defaultDieLabel) || currPlayLabel() == defaultDieLabel) {
        hiddenDie();
    } else {
        gotoPlayLabel(defaultDieLabel);
    }
    if (!isDispose() && !isPlay()) play();
}

void ZGameSprite::hiddenDie() {
    if (isShowfuing) return;
    // An actor with 死亡销毁 plays that instead of fading, and frameComplete disposes it at the end of
    // the label.
    if (getIsExistLabel("死亡销毁")) {
        if (currPlayLabel() != "死亡销毁") gotoPlayLabel("死亡销毁");
        return;
    }
    // Once it fades, the end of the lying label must not start the fade again.
    if (isNoHiddenDie || labels_->fade) return;
    stop();
    // The callback holds this reference, so the actor still exists when the fade ends and disposes
    // it.
    const Ref<ZGameSprite> self(this);
    labels_->fade = Tween::to(self, kFadeOutSeconds, {{"alpha", 0}},
                              {.onComplete = Function([self] { self->dispose(); })});
}

// Normally reached through the timer set in endOnGround. An actor that has been knocked into the
// air meanwhile stays as it is.
void ZGameSprite::qishen() {
    if (isFly()) return;
    cancelQishen();
    isHoleMovie = false;
    gotoPlayLabel("起身");
}

void ZGameSprite::cancelQishen() {
    if (labels_->qishenID) ZSetTimeout::clearTimeout(labels_->qishenID);
    labels_->qishenID = 0;
}

// Moves an actor left in the air into a falling label: the jump loop that matches its sideways
// speed, then the general ones, then 待机. It does nothing for hit reactions, labels that start with
// 飞, or actors without 待机.
void ZGameSprite::checkFallAction(bool forceAction) {
    const double now = Clock::now();
    if (p_zgs() || !isPastMoveLabel.empty() || isDie || currLabelObj.opt("noCheckFall").truthy()) return;
    if (now - labels_->parentCheckFallTime < kFallCheckMs) return;
    // Stamped after the refusals above, so a refused check does not use up the 100 ms in which the
    // next is ignored.
    labels_->parentCheckFallTime = now;
    // A copy, because key_d below may change the label that is playing.
    const std::string current = currPlayLabel();
    if (isUnderAttack() || fightIniting || currLabelObj.isAbsent() || current.starts_with("飞")) return;

    // The presence of loop is enough, whatever its value. Such a label does not run out by itself,
    // so it is left playing unless the caller forces the fall.
    const bool isEndless = currLabelObj.has("loop") || currLabelObj.opt("noLoop").truthy();
    if ((isEndless && !forceAction) || !getIsExistLabel("待机")) return;
    if (keyD) {
        isHoleMovie = false;
        if (key_d(true) || isDispose()) return;
    }

    const double xp = zml ? zml->xp : 0;
    // With xp -3 the order is 后跳循环, 跳循环, 跳下落, 下落. At xp 0 跳循环 appears twice, which changes nothing
    // because the first match wins.
    std::vector<std::string> choices = {xp < 0 ? "后跳循环" : xp > 0 ? "前跳循环" : "跳循环"};
    for (const char* fallback : {"跳循环", "跳下落", "下落"}) choices.emplace_back(fallback);
    std::string found;
    for (const auto& choice : choices) {
        if (getIsExistLabel(choice)) {
            found = choice;
            break;
        }
    }

    std::string keptLanding;
    // A modified landing label lets the fall go on even with actions queued; otherwise the queue
    // decides what comes next and the check ends.
    if (isModifyF_label) {
        keptLanding = f_label_;
    } else if (!actArr.empty()) {
        return;
    }
    if (!found.empty()) {
        if (found == current) return;
        if (current != "待机") {
            Log::debug("当前动作:" + current + std::string(kStillInTheAir) + found + "”动画", Log::TIP);
        }
        isHoleMovie = false;
        gotoPlayLabel(found);
        return;
    }
    Log::debug("在空中没有下落动作，强制转换成待机动作。", Log::ERROR);
    isHoleMovie = false;
    gotoPlayLabel("待机");
    if (!keptLanding.empty() && !isDispose()) {
        // Set field by field, since setF_label would clear the modified mark that protects this
        // landing from the next label.
        f_label_ = keptLanding;
        isModifyF_label = true;
    }
}

// True means that the landing needs nothing more from the caller: actions are queued, or 跳落地 has
// been started. A walking or running actor goes on without a landing label.
bool ZGameSprite::checkHitFloorAction() {
    if (!actArr.empty()) return true;
    if (isUnderAttack()) return false;
    const std::string& current = currPlayLabel();
    if (current == "待机") return false;
    if (current != "跑" && current != "走" && getIsExistLabel("跳落地")) {
        isHoleMovie = false;
        gotoPlayLabel("跳落地");
        return true;
    }
    return false;
}

// Starts a queued skill once the current one has run long enough: with a delay of 300, a passTime
// of 300 is enough and 299 is not. A delay that is not a number is left to frameComplete.
void ZGameSprite::checkDelaySoHandle() {
    const Value delay = delaySo.opt("delay");
    const Value skill = currSkillObj();
    if (delay.isAbsent() || skill.isAbsent() || isNaN(delay.toNumber())) return;
    if (skill.opt("passTime").numberOr(0) >= delay.toNumber()) execSoFun(delaySo);
}

// Clears the modified mark, so a caller that wants the landing kept across labels must set
// isModifyF_label after this call.
void ZGameSprite::setF_label(std::string label) {
    f_label_ = std::move(label);
    touchFloorRotation = kNaN;
    isModifyF_label = false;
}

// Switches a moving actor between walk and run at once, through 起跑 or 跑停 where they exist. An
// actor without 跑 keeps its old setting too.
void ZGameSprite::setDefaultContralRun(bool isRun) {
    if (!getIsExistLabel("跑")) return;
    defaultContralRun_ = isRun;
    const std::string& current = currPlayLabel();
    if (isRun && (current == "走" || current == "起走")) {
        gotoPlayLabel(getIsExistLabel("起跑") ? "起跑" : "跑");
    } else if (!isRun && (current == "起跑" || current == "跑")) {
        gotoPlayLabel(getIsExistLabel("跑停") ? "跑停" : "走");
    }
}

void ZGameSprite::Labels::cancelTimers() {
    // Ids are zeroed even when there is no timer instance left to cancel them on, so a later check
    // sees none pending.
    for (int* timer : {&endLabelTime, &delaygotoEndLabelID, &qishenID}) {
        if (*timer && ZSetTimeout::instance) ZSetTimeout::clearTimeout(*timer);
        *timer = 0;
    }
}

void ZGameSprite::disposeLabels() {
    // An actor whose facet was not made has no timers or fade, and going on would make one just to
    // tear it down.
    if (!labels_.isMade()) return;
    // A timer or fade left running would call into an actor that is already disposed.
    labels_->cancelTimers();
    Tween::cancel(labels_->fade);
}

}  // namespace quorin
