/*
 * Flies the icon of a gained item to the actor that opened the prop. Being added to the stage
 * starts it, at once or after `delayNum`; it rises and fades in, then `fly` adds the glow and
 * starts the frame step. `flightStep` first goes straight up, then steers more and more sharply
 * until the aim is within one step, and `arrive` shows the tip, shrinks the icon and disposes it.
 * Set `delayNum` before adding the icon to a parent, because it is read as soon as the stage is
 * reached.
 */
#include "game/reward/ZPropIco.h"

#include <cmath>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/reward/FrameStep.h"
#include "game/role/RoleInfo.h"
#include "logic/stage/ParseMosterLogic.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZPropIco;

constexpr double kRiseSeconds = 1;
constexpr double kRise = 100;
constexpr double kTopSpeed = 100;
constexpr double kSpeedStep = 1;
/// It flies straight up this long before it steers.
constexpr double kStraightMs = 500;
constexpr double kMostTurn = kPi / 2;
constexpr double kDoublingMs = 50;
constexpr double kShrinkSeconds = 0.5;
constexpr double kFadeStep = 0.1;
/// The position of an equipment row that makes it a weapon.
constexpr std::string_view kWeaponPosition = "1";

const auto kMembers = defineClass<C, ZClip>("game.ZPropIco")
                          .field("openD", &C::openD)
                          .field("pcolor", &C::pcolor)
                          .field("delayNum", &C::delayNum)
                          .method("dispose", &C::dispose);

// Brings an angle into the range from -pi to pi by whole turns: 3.5 becomes about -2.78, the same
// direction.
double wrapAngle(double angle) {
    while (angle > kPi) angle -= 2 * kPi;
    while (angle < -kPi) angle += 2 * kPi;
    return angle;
}

std::string gainTip(std::string_view what, std::string_view quality, std::string_view name) {
    return fmt::format("<font color='#ffffff'>{}:</font><font color='#{}'>{}</font>", what,
                       Util::getQualityColor(quality), name);
}

}  // namespace

void ZPropIco::construct(const Value& libObj, std::string_view mcName) {
    ZClip::construct(libObj, mcName);
    // Hidden until the rise fades it in, so an icon that waits for its delay does not show on top
    // of the bag.
    setAlpha(0);
    step_ = make<FrameStep>(bind(&C::flightStep));
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&C::addedToStage));
}

void ZPropIco::addedToStage(const Event&) {
    if (isStarted_ || isDisposed()) return;
    isStarted_ = true;
    // Both speeds are shared by all icons and worked out once, when the first one reaches the
    // stage; a later change of `powerScale` does not alter them.
    if (isNaN(topSpeed_)) {
        topSpeed_ = kTopSpeed * Util::powerScale;
        speedStep_ = kSpeedStep * Util::powerScale;
    }
    if (delayNum > 0) {
        startTimer_ = ZSetTimeout::setTimeout(bind(&C::start), delayNum);
    } else {
        start();
    }
}

void ZPropIco::start() {
    startTimer_ = 0;
    if (isDisposed()) return;
    tween_ = Tween::to(Value(Ref(this)), kRiseSeconds, {{"alpha", 1}, {"y", y() - kRise * Util::powerScale}},
                       {.transition = "easeOutBack", .onComplete = bind(&C::fly)});
}

void ZPropIco::fly() {
    tween_ = nullptr;
    if (isDisposed()) return;

    // Measured before the glow is added, so that the glow is fitted to the item alone.
    const Rect own = localBounds();
    glow_ = make<ZClip>(kGlowLibrary, kGlowClip);
    glow_->setWidth(own.width);
    glow_->setHeight(own.height);
    glow_->setPosition(own.x + own.width / 2, own.y + own.height / 2);
    glow_->setAlpha(0);
    glow_->setBlendMode(BlendMode::SCREEN);
    if (!isNaN(pcolor)) glow_->setColor(toUint(pcolor));
    glow_->play();
    addChild(glow_);

    // Straight up, as y grows downwards; this continues the direction of the rise.
    heading_ = -kPi / 2;
    speed_ = speedStep_;
    flightStart_ = ZSetTimeout::getNow();
    step_->start();
}

Ref<DisplayObject> ZPropIco::target() const {
    if (openD.as<ZGameSprite>()) return openD;
    return RoleInfo::instance ? Ref<DisplayObject>(RoleInfo::instance->user()) : nullptr;
}

void ZPropIco::flightStep(double) {
    if (isDisposed()) return step_->stop();
    const auto actor = target().as<ZGameSprite>();
    // Without an actor to aim at, the icon stays where it is and tries again in the next frame.
    if (!actor) return;
    // Aims at the middle of the body: for an actor 121 high, 60 above its `superY`.
    const Point aim{actor->x(), actor->superY() - std::floor(actor->height() / 2)};
    // The step keeps running after the arrival, so the shrinking icon stays on an actor that walks
    // on.
    if (isArrived_) return setPosition(aim);

    // The item's own children fade out while the glow fades in, a tenth per step, so the change is
    // complete after about ten steps.
    for (const auto& child : children()) {
        if (child == glow_) continue;
        child->setAlpha(std::max(0.0, child->alpha() - kFadeStep));
    }
    if (glow_) glow_->setAlpha(std::min(1.0, glow_->alpha() + kFadeStep));

    setPosition(x() + speed_ * std::cos(heading_), y() + speed_ * std::sin(heading_));
    const double now = ZSetTimeout::getNow();
    if (now - flightStart_ >= kStraightMs) {
        // The aim counts as reached when it is no further away than one step; otherwise a fast
        // icon would shoot past it and circle. This is not tested during the straight part, even
        // if the icon passes the actor.
        if (std::hypot(aim.x - x(), aim.y - y()) <= speed_) return arrive(aim);
        steer(aim, now);
    }
    // Raised after the move, so the first step uses the starting speed. At a `powerScale` of 1 the
    // steps are 1, 2, 3 and so on up to 100.
    speed_ = std::min(topSpeed_, speed_ + speedStep_);
}

void ZPropIco::steer(Point aim, double now) {
    const double toAim = std::atan2(aim.y - y(), aim.x - x());
    const double off = toAim - heading_;
    // Beyond a right angle it always turns the positive way, so that a goal straight behind is still reached.
    heading_ = wrapAngle(heading_ + (std::abs(off) > kMostTurn ? kMostTurn : off) * turn_);
    // Written as a negation because `lastDoubling_` starts as NaN: every comparison with NaN is
    // false, so the first call doubles at once. After that, more than `kDoublingMs` has to pass
    // each time.
    if (!(now - lastDoubling_ <= kDoublingMs)) {
        // The share of the angle that is turned per step. From 0.01 it takes seven doublings,
        // through 0.64, to reach 1, where the icon heads straight for the aim; that growth bends
        // the path into a curve.
        turn_ = std::min(1.0, turn_ * 2);
        lastDoubling_ = now;
    }
}

void ZPropIco::arrive(Point aim) {
    setPosition(aim);
    isArrived_ = true;
    showGainTip();
    tween_ = Tween::to(Value(Ref(this)), kShrinkSeconds, {{"scale", 0}}, {.onComplete = bind(&C::dispose)});
}

void ZPropIco::showGainTip() const {
    // A record from a bag carries the item's row in `mo`; a loose prop passes the row itself.
    const Value row = obj.opt("mo").isPresent() ? obj["mo"] : obj;
    if (row.isAbsent()) return;
    // A row with a `soulId` is named after its monster, and returns before the piece is noted as
    // told.
    if (row.opt("soulId").isPresent()) {
        const Value monster = RoleInfo::getInstance()->getMosterData(row["soulId"].toText());
        if (monster.isAbsent()) return;
        return Util::showTip(
            gainTip("获得魂石碎片", monster.opt("quality").toText(), monster.opt("name").str()));
    }
    const std::string quality = row.opt("quality").toText();
    const std::string name = row.opt("name").str();
    // A fight that is left or lost tells what it kept once the next stage shows, all but what was told here.
    const Value pid = obj.opt("pid").isPresent() ? obj["pid"] : row.opt("id");
    if (pid.isPresent()) ParseMosterLogic::noteToldPiece(pid.str());
    // A row with an `eId` is equipment, and its position chooses between the weapon text and the
    // armour text.
    if (row.opt("eId").isPresent()) {
        const bool isWeapon = row.opt("position").equalsText(kWeaponPosition);
        return Util::showTip(gainTip(isWeapon ? "获得武器" : "获得防具", quality, name));
    }
    Util::showTip(gainTip("获得道具", quality, name));
}

void ZPropIco::dispose() {
    if (isDisposed()) return;
    // The icon can be disposed while it still waits for its delay, so the pending start is
    // cancelled.
    if (startTimer_ != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(startTimer_);
    startTimer_ = 0;
    Tween::cancel(tween_);
    Tween::stopAllOf(Value(Ref(this)));
    if (const auto step = std::exchange(step_, nullptr)) step->dispose();
    openD = nullptr;
    glow_ = nullptr;
    ZClip::dispose();
}

}  // namespace quorin
