/*
 * Carries a struck fighter from the end of its hit-stop to the ground. hitFin reads the blow's
 * record through a Knockback value and decides whether a grab, a death, a counter or a launch
 * comes next. A launched fighter either resumes at once or is held until a timer calls
 * delayHostPlay. past and cancelPast are two halves of one state: the holder, its list of
 * captives, the border checks and the hit-stop must change together. onTouchFloor ends the flight
 * with a landing label, unless a blow left a bounce in hob, which is spent first.
 */
#include <cmath>

#include "game/combat/ZMoveLogic.h"
#include "game/hero/persons/RMBasicPerson.h"
#include "game/input/ZContral.h"
#include "game/world/CheckFloorY.h"
#include "game/world/ZWorld.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Params.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/State.h"
#include "ui/ZhengTuo.h"

// What a struck default fighter does after its hit-stop: the knock-back, the hold, the grab and the landing.

namespace quorin {
namespace {

using C = RMBasicPerson;

/// A grab lets go this long after the last grab or hit-stop, unless its box says.
constexpr double kGrabHoldMs = 300;
/// A bounce on the ground starts at the next landing, this soon.
constexpr double kBounceDelayMs = 10;
/// A fighter this heavy punches the camera when it hits a wall.
constexpr double kHeavyWeight = 70;
constexpr double kWallPunch = 1.02;
constexpr int kTapsToBreakFree = 20;
/// The shake of a slammed fighter's bounce: steps and strength in design units.
constexpr int kBounceShakeSteps = 3;
constexpr double kBounceShakePower = 30;

// Unlike the weight rule of the blow, this also counts 击落, since a fighter struck down lands as a
// fallen one too.
bool isKnockLabel(std::string_view label) {
    return label == "击飞" || label == "击倒" || label == "击落";
}

/// Design units on this screen, as the world scales them; nothing moves outside a world.
double scaled(double designUnits) {
    const auto scene = ZWorld::instance;
    return scene ? scene->formatPower(designUnits) : 0;
}

// Keeps an explicit 0, so a box can ask for no push at all.
double orIfUnset(double value, double fallback) {
    return isNaN(value) ? fallback : value;
}
// Treats 0 as unset, so a 击倒 or 击飞 always leaves the ground with its default speed.
double orIfUnsetOrZero(double value, double fallback) {
    return isNaN(value) || value == 0 ? fallback : value;
}

/// A clip of the effect library that plays once where it is put, and goes.
void playOnce(std::string_view mcName, const Ref<Sprite>& layer, Point at, double scale) {
    const Value library = ZAssetManager::getInstance()->getLibObj("effect");
    // Without the layer or the library entry the effect is simply left out.
    if (!layer || library.opt("mcObjs").opt(Text(mcName)).isAbsent()) return;
    const auto clip = make<ZClip>(library, mcName);
    clip->completeDispose = true;
    clip->setScale(scale);
    clip->setPosition(at);
    layer->addChild(clip);
    clip->play();
}

}  // namespace

/// The steps of the end of a hit-stop.
struct RMBasicPerson::Knockback {
    RMBasicPerson& self;
    const Value& cs;
    // These members are initialised in the order they are declared: onHit needs box, and x and y
    // need onHit and weight. Reordering them would read values that do not exist yet.
    Value box = cs.opt("o");
    Value onHit = box.opt("onHit");
    Ref<ZGameSprite> attacker = cs.opt("gs").as<ZGameSprite>();
    double weight = cs.opt("weightBl").numberOr(kNaN);
    // An unset speed or weight is NaN and stays NaN through the product, which launch() takes as
    // "use the default". hox -20 at weight 0.8 gives -16.
    double x = onHit.opt("hox").numberOr(kNaN) * weight;
    double y = onHit.opt("hoy").numberOr(kNaN) * weight;

    void holdOrResume() const;
    bool shatterOrFall();
    void launch() const;

    /// The label that a grab box holds the fighter in.
    static std::string grabLabel(const RMBasicPerson& held, const std::string& options);
    /// The held fighter is drawn in front of its holder, or behind it when the box says.
    static void drawAgainstHolder(RMBasicPerson& held, ZGameSprite& holder, const Value& box);
    /// A slammed fighter springs up from the floor once, with dust and a shake.
    static void bounceOffFloor(RMBasicPerson& self);
};

// Called when the hit effect is over, with the record built by the rules. The early returns are
// ranked: death, an unhittable label, a counter, a grab, and only then the launch.
void RMBasicPerson::hitFin(const Value& cs) {
    if (isDispose()) return;
    const Ref<RMBasicPerson> self(this);
    Knockback end{*this, cs};

    // The release clock starts anew after each hit-stop, so repeated blows prolong a grab. A grab
    // with a move label gets no clock here.
    if (pastObj.isPresent() && p_zgs() && isPastMoveLabel.empty()) {
        const Function release(self, &ZGameSprite::cancelPastFun);
        ZSetTimeout::clearTimeout(release);
        ZSetTimeout::setTimeout(release, pastObj.opt("onHit").opt("host").numberOr(kGrabHoldMs));
    }
    // NaN compares unequal to 0, so it has to be ruled out separately or a record without s_e
    // would reset the camera.
    if (cs.opt("s_e").toNumber() != 0 && !isNaN(cs.opt("s_e").toNumber()))
        if (const auto scene = ZWorld::instance) {
            scene->fanxiang(false);
            scene->backCamerScale(0.05, kNaN, kNaN, cs.opt("h_c_b").numberOr(0));
        }

    const double bounce = end.onHit.opt("hob").numberOr(kNaN);
    if (!isNaN(bounce) && bounce != 0 && isUnderAttack()) {
        hob = bounce * Util::powerScale;
        fobIsMainFollow = end.attacker && end.attacker->isMainFollow();
        // A fighter already on the ground will not land by itself, so the landing that starts the
        // bounce is called by a timer.
        if (!isFly()) ZSetTimeout::setTimeout(Function(self, &RMBasicPerson::onTouchFloor), kBounceDelayMs);
    }
    if (isDie && end.shatterOrFall()) return;

    setHitStop(false);
    // Such a label must run on undisturbed, so the fighter resumes without an impulse.
    if (isNoUnderAttack() || getCurrLabelObj().opt("nca").truthy()) {
        play();
        return;
    }
    // After a counter the attacker recoils, but only if it is alive, on the ground and not
    // recoiling already.
    if (cs.opt("isDF").truthy() && !isFly()) {
        const auto& striker = end.attacker;
        if (striker && !striker->isDie && !striker->isDispose() && striker->jumpY() == 0 &&
            striker->getCurrLabel() != "弹刀" && striker->getIsExistLabel("弹刀"))
            striker->forcePlayLabel("弹刀");
        play();
        return;
    }
    // A held fighter is moved by its holder, so it gets no launch. It may still be put on hold.
    if (p_zgs()) {
        if (isHON && !isNaN(onHitHostTime)) end.holdOrResume();
        return;
    }

    // A fault in the launch is only traced: the hold or the resume must still come.
    try {
        end.launch();
    } catch (const std::exception& error) {
        Log::debug(std::string("hitFin:") + error.what());
    }
    if (isDispose()) return;
    end.holdOrResume();

    const std::string follow = end.onHit.opt("u_goto").str();
    // For a projectile it is the user, not the projectile, that goes on to the follow-up label.
    if (!follow.empty() && end.attacker && end.attacker->prop_user)
        end.attacker->prop_user->hitGotoPlayLabel(self, follow);
}

// A fighter killed by the blow: it may shatter, or play its death on the ground. True when that ends it.
bool RMBasicPerson::Knockback::shatterOrFall() {
    self.cancelPast();
    self.setRotation(0);
    const std::string chosen = cs.opt("cl").str();
    const bool isSmash = isKnockLabel(chosen) || ZGameSprite::checkOI("冲撞", box);
    if (self.clipProperty("apart").truthy() && isSmash) {
        // Negative y is upward. A missing or downward speed is replaced, so that the pieces always
        // fly up: weight 0.5 gives -15.
        if (isNaN(y) || y >= 0) y = -30 * weight;
        if (isNaN(x)) x = -30 * weight;
        self.apart(x * self.gameDirection(), y);
        self.play();
        return true;
    }
    // In the air it returns false, so hitFin goes on to the launch and the body is thrown first.
    if (self.isFly()) return false;
    self.playDieLabel();
    self.play();
    return true;
}

// The impulse of the label that the fighter plays now.
void RMBasicPerson::Knockback::launch() const {
    if (!self.zml) return;
    // Reads the label that plays now and not the one in the record, since it may have changed
    // during the hit-stop.
    const std::string& label = self.getCurrLabel();
    double xs = 0;
    double ys = 0;
    double force = 0;
    if (label == "挨打") {
        xs = orIfUnset(x, -15);
        // Only 挨打 and 击退 get a braking force, as they slide on the ground. The thrown labels keep
        // force 0.
        force = self.d_force;
    } else if (label == "击倒") {
        xs = orIfUnsetOrZero(x, -15 * weight);
        ys = orIfUnsetOrZero(y, -20 * weight);
    } else if (label == "击退") {
        xs = orIfUnset(x, -20);
        ys = orIfUnset(y, 0);
        force = self.d_force;
    } else if (label == "击飞") {
        xs = orIfUnsetOrZero(x, -20 * weight);
        ys = orIfUnsetOrZero(y, -20 * weight);
    } else if (label == "击落") {
        xs = orIfUnset(x, -5 * weight);
        ys = orIfUnset(y, 10 * weight);
    } else {
        // Other labels, such as a hurt variant picked by the rules, get no impulse.
        return;
    }
    self.zml->setMovie(scaled(xs), scaled(ys), scaled(self.d_gravity), scaled(force));
    if (label == "击倒" && attacker && attacker->isMainFollow() && self.isMainFollow())
        self.checkWorldCamera(true);
}

void RMBasicPerson::Knockback::holdOrResume() const {
    // A hold needs both the flag and a time. The timer's id is kept, so that the next blow can
    // cancel it.
    if (self.isHON && !isNaN(self.onHitHostTime)) {
        self.setHitStop(true);
        self.stop();
        self.delayWaitID = ZSetTimeout::setTimeout(Function(Ref<RMBasicPerson>(&self), &C::delayHostPlay),
                                                   self.onHitHostTime, cs);
        return;
    }
    self.play();
    // A fighter that resumes in the air without a hold has to be told to fall.
    if (self.isUnderAttack() && self.isFly()) self.fallFun();
}

void RMBasicPerson::delayHostPlay(const Value& cs) {
    // The timer has fired, so its id is dropped before anything else. A later blow would otherwise
    // try to clear a finished timer.
    delayWaitID = -1;
    // The fighter died while it was held. It drops and is hidden, without the launch below.
    if (isDie) {
        if (!isPlay()) {
            play();
            fallFun();
            hiddenDie();
        }
        return;
    }
    setHitStop(false);
    if (honpl.empty()) {
        play();
        return;
    }
    std::string label;
    // Takes the first label that the clip has, with the box's own wish in front.
    for (const std::string& candidate : {honpl, std::string("击退"), std::string("挨打")}) {
        if (getIsExistLabel(candidate)) {
            label = candidate;
            break;
        }
    }
    if (!label.empty()) forcePlayLabel(label);
    play();
    const double weight = cs.opt("weightBl").numberOr(kNaN);
    if (zml) {
        // This launch uses fixed speeds and not the box's. At weight 1.2 they are -18 and -24
        // design units.
        zml->setMovie(scaled(-15 * weight), scaled(-20 * weight), scaled(d_gravity), 0);
        zml->play();
    }
}

// The screen.

void RMBasicPerson::backCamera() {
    const Ref<RMBasicPerson> self(this);
    // Drops a timer that is still waiting, so that an early call is not followed by a second one.
    ZSetTimeout::clearTimeout(Function(self, &C::backCamera));
    if (const auto scene = ZWorld::instance; scene && !scene->isStoryCameraScale) scene->backCamerScale(0.05);
}

void RMBasicPerson::playHitEffect(std::string_view str) {
    if (str.empty()) return;
    // Only the first piece counts, and a colon splits off its parameter: "a:b;c" shows a with b.
    const std::string first = text::split(PinYinUtil::toPinyin(str), ";").front();
    const auto colon = first.find(':');
    if (colon == std::string::npos) {
        Util::showFullScreenEffect(first);
    } else {
        Util::showFullScreenEffect(first.substr(0, colon), first.substr(colon + 1));
    }
}

// Grabs.

bool RMBasicPerson::past(const Value& box, const Ref<ZGameSprite>& grabber) {
    // Returns false when the grab is refused. On success the fighter stands in hit-stop and is
    // tied to its holder until cancelPast.
    if (isApart || isDie || box.isAbsent()) return false;
    const Ref<RMBasicPerson> self(this);
    // A holder that has its hands full refuses before anything about the fighter has changed.
    if (grabber && !grabber->pastArr.empty() &&
        std::find(grabber->pastArr.begin(), grabber->pastArr.end(), Ref<ZGameSprite>(self)) ==
            grabber->pastArr.end())
        return false;
    if (grabber) isCancelPast = true;

    Ref<ZClip> clip = box.opt("zm").as<ZClip>();
    // The fighter hangs on the box's own clip if there is one, else on the grabber.
    if (!clip) clip = grabber;
    const std::string options = box.opt("oi").str();
    if (text::contains(options, "只检测相同影片剪辑") && pzm && pzm != clip) return false;
    const std::string label = Knockback::grabLabel(*this, options);
    // Only a fighter under control that is not stopped gets the struggle display, with 20 taps
    // unless the option gives a number.
    if (text::contains(options, "启用挣脱") && zc && !isContralStop()) {
        const Value taps = Util::formatParams(Value(options)).opt("启用挣脱");
        ZhengTuo::getInstance()->show(self, taps.isPresent() ? taps.toInt() : kTapsToBreakFree);
    }

    // Cleared first, so that it names a label only if this grab started one.
    pastLabel.clear();
    pzm = clip;
    if (getCurrLabel() != label && getIsExistLabel(label)) {
        isHoleMovie = false;
        setIsUnderAttack(true);
        pastLabel = label;
        gotoPlayLabel(label);
    }
    pastObj = box;

    if (zml) zml->stopMove();
    setHitStop(true);
    if (grabber) grabber->addPast(self);
    const Function release(self, &ZGameSprite::cancelPastFun);
    ZSetTimeout::clearTimeout(release);
    // A grab that follows a move label has no time limit here.
    if (isPastMoveLabel.empty())
        ZSetTimeout::setTimeout(release, box.opt("onHit").opt("host").numberOr(kGrabHoldMs));
    setP_zgs(grabber);
    // The holder may carry the fighter past the border. cancelPast turns the check on again.
    inLogicCheckBorder = false;
    flushThisPastPosition();

    if (grabber && parent() && parent() == grabber->parent())
        Knockback::drawAgainstHolder(*this, *grabber, box);
    return true;
}

// "粘贴标签:" names the label up to the next ";"; else a whole option text that names a label of the fighter.
// A label that the fighter lacks falls back to lying down.
std::string RMBasicPerson::Knockback::grabLabel(const RMBasicPerson& held, const std::string& options) {
    // "粘贴标签:躺;x" gives 躺. Without a ";" the rest of the text is taken.
    std::string label = "击倒落地";
    if (const auto at = options.find("粘贴标签:"); at != std::string::npos) {
        const std::string rest = options.substr(at + std::string_view("粘贴标签:").size());
        label = rest.substr(0, rest.find(';'));
    } else if (!options.empty() && held.getIsExistLabel(options)) {
        label = options;
    }
    return held.getIsExistLabel(label) ? label : "击倒落地";
}

void RMBasicPerson::Knockback::drawAgainstHolder(RMBasicPerson& held, ZGameSprite& holder, const Value& box) {
    const bool isBehind = box.opt("pastToBehind").truthy();
    // Swaps only when the order is wrong, so repeated grabs do not flip the two back and forth.
    // Equal depths stay as they are.
    const bool isSwapped =
        isBehind ? holder.defaultDepth < held.defaultDepth : holder.defaultDepth > held.defaultDepth;
    if (!isSwapped) return;
    std::swap(holder.defaultDepth, held.defaultDepth);
    held.parent()->swapChildren(Ref<ZGameSprite>(&holder), Ref<RMBasicPerson>(&held));
    held.flushBindDisplay();
    holder.flushBindDisplay();
}

void RMBasicPerson::cancelPast(bool /*isRealCancel*/) {
    // Returns for a fighter that nobody holds, so callers need not check first and a second call
    // changes nothing.
    if (!p_zgs() && !pzm) return;
    const Ref<RMBasicPerson> self(this);
    pzm = nullptr;
    setRotation(0);
    // The holder is read before p_zgs is cleared, so that its list loses this fighter as well.
    if (const Ref<ZGameSprite> holder = p_zgs()) holder->removePast(self);
    setP_zgs(nullptr);

    isPastMoveLabel.clear();
    if (!Util::checkIsHold()) {
        setIsCheckBorder(true);
        isCheckWorldBorder = true;
    }
    inLogicCheckBorder = true;
    setHitStop(false);
    if (isFly()) {
        // Let go in the air, a struck fighter drops as a knocked-down one instead of hanging in
        // its grab label.
        if (isUnderAttack() && getCurrLabel() != "击倒" && getIsExistLabel("击倒")) forcePlayLabel("击倒");
        fallFun();
    }
    play();
}

// Landing.

void RMBasicPerson::onTouchFloor() {
    if (isJumpLineing || isDispose()) return;
    const Ref<RMBasicPerson> self(this);
    const std::string label = getCurrLabel();

    // The bounce comes before all landing rules. bounceOffFloor clears hob, so the next touch
    // lands normally.
    if (!isNaN(hob) && isUnderAttack()) return Knockback::bounceOffFloor(*this);

    setRotation(0);
    clearHitNum();
    if (jumpY() != 0) setJumpY(0);
    if (currFloor.isPresent() && cfy) cfy->offsetX = x() - currFloor.opt("x").numberOr(0);
    const bool isKnock = isKnockLabel(label);
    // A knocked fighter, or one that fell at least minJumpY2, lands in full. A smaller drop only
    // plays the landing label and leaves the fall count alone.
    const bool isReal = parentAddJumpYNum >= minJumpY2 || isKnock;
    const auto goDown = [&] {
        forcePlayLabel("击倒落地");
        if (zml) zml->setMovie(0, 0, 0, 1);
        parentAddJumpYNum = 0;
    };

    bool isSettled = false;
    if (const std::string landing = f_label(); !landing.empty()) {
        if (!isReal) {
            forcePlayLabel(landing);
            return;
        }
        if (getIsExistLabel(landing)) {
            if (label == "撞墙" && zml) zml->setMovie(scaled(10), 0, 0, scaled(d_force));
            forcePlayLabel(landing);
            parentAddJumpYNum = 0;
            if (!flySkillCheckArr.empty()) checkShowSkillIco();
            return;
        }
        if (isKnock && getIsExistLabel("击倒落地")) {
            goDown();
            return;
        }
        // A landing label was set but the clip lacks it. This skips the search below and goes
        // straight to the basic landing.
        isSettled = true;
    }
    if (!isSettled) {
        if (isKnock) {
            if (getIsExistLabel("击倒落地")) {
                goDown();
                return;
            }
        } else if (const std::string own = getCurrLabelObj().opt("f_label").str(); !own.empty()) {
            // Stored as the landing label, so that the next touch takes the branch above.
            setF_label(own);
            forcePlayLabel(own);
            return;
        }
    }
    // Keeps the sideways speed and stops the vertical one, so the body slides to a halt.
    if ((label == "击飞" || label == "击倒") && zml) zml->setMovie(zml->xp, 0, 0, 0.5);
    BasicPerson::onTouchFloor();
}

void RMBasicPerson::Knockback::bounceOffFloor(RMBasicPerson& self) {
    self.forcePlayLabel(self.getIsExistLabel("击落反弹") ? "击落反弹" : "击倒");
    if (self.zml) self.zml->setMovie(self.zml->xp, self.hob, self.zml->gravity, self.zml->force);
    // Spent after one bounce, or each touch of the floor would throw the fighter up again.
    self.hob = kNaN;
    const auto scene = ZWorld::instance;
    if (!scene) return;
    playOnce("地裂特效", scene->floorSp, {self.x(), self.y()}, 1.3);
    playOnce("地面震裂烟雾", self.parent(), {self.x(), self.y()}, 1.5);
    // The shake is for a fight that the camera follows, through either the fighter or the attacker
    // noted in hitFin.
    if (self.isCameraFollow || self.fobIsMainFollow) {
        scene->shake(kBounceShakeSteps, 1, kBounceShakePower * Util::powerScale / scene->bgScale());
        self.fobIsMainFollow = false;
    }
}

bool RMBasicPerson::frameComplete(std::string label) {
    // Cleared before the base class runs, so that a label started there begins without the old
    // flag.
    forcePlayComplete = false;
    return BasicPerson::frameComplete(std::move(label));
}

// A fighter flung into the world's edge.
void RMBasicPerson::borderHandle(const Event& /*event*/) {
    // Only a flight by 击飞 that is still moving hits the wall. Walking or falling into the edge
    // does nothing here.
    if (getCurrLabel() != "击飞" || !zml || !zml->isMoveing) return;
    isHoleMovie = false;
    if (getIsExistLabel("撞墙")) gotoPlayLabel("撞墙");
    if (const auto scene = ZWorld::instance; scene && isMainFollow() && bodyWeight() >= kHeavyWeight)
        scene->shakeScale(kWallPunch);
}

}  // namespace quorin
