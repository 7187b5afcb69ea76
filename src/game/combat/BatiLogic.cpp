/*
 * Changes an actor's armour by an amount through modifyNum, and refills it step by step through
 * advanceTime while this object is on the animation clock. An amount that wears the armour down to
 * zero breaks it: force_ is set, which blocks further wear while it lasts, and a timer is armed
 * that puts this object back on the clock. startTime_ and lastBreakTime_ hold the refill back, and
 * isLocked rules it out for good. The actor's disposal ends this object too.
 */
#include "game/combat/BatiLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = BatiLogic;

/// A gauge worn below this per cent of its maximum is gone for good.
constexpr int kLeastArmourPercent = 10;
constexpr double kVibrateMs = 200;
/// The pause of the shock wave: for the camera's main target, another that it follows, and one merely seen.
constexpr double kWaveMainMs = 100;
constexpr double kWaveFollowedMs = 80;
constexpr double kWaveSeenMs = 60;
constexpr int kShakeSteps = 3;
constexpr double kShakePower = 15;

const auto kClass = defineClass<C>("game.combat.BatiLogic")
                        .method("modifyNum", &C::modifyNum)
                        .method("startRecover", &C::startRecover)
                        .method("stop", &C::stop)
                        .property("force", &C::force, &C::setForce)
                        .property("batiRtime", &C::batiRtime);

}  // namespace

void BatiLogic::construct(const Ref<ZGameSprite>& actor) {
    actor_ = actor;
    batiRtime_ = actor->clipProperty("batiRtime").numberOr(kDefaultRefillMs);
    // Turns away zero, negative numbers and NaN, since advanceTime divides by this time.
    if (!(batiRtime_ > 0)) batiRtime_ = kDefaultRefillMs;
    actor->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::dispose));
}

// With a decay of 30, three breaks leave 10 per cent and the armour can return; the fourth leaves
// -20 and locks it. Without an actor it counts as locked.
bool BatiLogic::isLocked() const {
    if (!actor_) return true;
    // On the per cents, which are whole numbers, so that rounding cannot tip the scale.
    return 100 - actor_->batiDisableNum() * actor_->batiDecay() < kLeastArmourPercent;
}

void BatiLogic::setForce(bool isBroken) {
    const bool wasBroken = std::exchange(force_, isBroken);
    // Only the change from broken to whole is announced; clearing a flag that is already clear
    // stays silent.
    if (wasBroken && !isBroken && actor_) actor_->dispatchEventWith(ZGameSprite::EVENT_BATI_ENABLE);
}

void BatiLogic::modifyNum(double num) {
    if (isDisposed() || !actor_ || num == 0 || isNaN(num)) return;
    // A listener may dispose this object, which clears actor_; the local reference keeps the actor
    // usable to the end.
    const Ref<ZGameSprite> actor = actor_;
    if (num > 0 && (actor->batiNum >= actor->maxBatiNum || isLocked())) return;
    // Broken or empty armour takes no more wear, so one break is not counted twice.
    if (num < 0 && (force_ || !(actor->batiNum > 0))) return;

    actor->batiNum += num;
    if (actor->batiNum >= actor->batiCeiling()) {
        setForce(false);
        actor->showEffect("fangyuximofalan");
        actor->batiNum = actor->batiCeiling();
    } else if (actor->batiNum <= 0) {
        actor->batiNum = 0;
        if (!force_) {
            // Read before the count goes up, so the break that causes the lock still gets its
            // timer and its events.
            const bool wasLocked = isLocked();
            breakArmour();
            if (wasLocked) return Log::debug("装甲被损坏过量，霸体无法再恢复。");

            lastBreakTime_ = Clock::now();
            restartId_ = ZSetTimeout::setTimeout(bind(&C::startRecover), kBrokenMs, true);
            actor->setBatiDisableNum(actor->batiDisableNum() + 1);
            actor->dispatchEventWith(ZGameSprite::EVENT_BATI_DISABLE);
        }
    }
    // Carries the amount asked for, not the change made: 30 less 50 leaves 0 and reports -50.
    actor->dispatchEventWith(ZGameSprite::EVENT_MODIFY_BATI, false, num);
}

void BatiLogic::breakArmour() {
    const Ref<ZGameSprite> actor = actor_;
    actor->showEffect("pofangxiaoguo", "effect", Value::record({{"y", "head"}}));

    const Weight weight = weightOfBreak();
    if (weight.isImportant) shakeForBreak();
    Util::playSound("破甲音效", {}, {.volume = weight.loudness * actor->volumeScale()});

    AnimationClock::remove(this);
    startTime_ = ZSetTimeout::localNow() + kBrokenMs;
    force_ = true;
    // A timer from an earlier break must not start the refill in the middle of this one.
    ZSetTimeout::clearTimeout(std::exchange(restartId_, 0));
}

BatiLogic::Weight BatiLogic::weightOfBreak() const {
    const ZGameSprite& actor = *actor_;
    const auto role = RoleInfo::instance;
    if (role && role->user() && role->user().get() == &actor) {
        // A side effect inside a question: each call for the user's own actor vibrates the device,
        // so it belongs once in a break.
        Util::vibrate(kVibrateMs);
        return {3, true};
    }

    const auto* fighter = dynamic_cast<const BasicPerson*>(&actor);
    const bool isPartner = fighter && !fighter->soulId.empty();
    const bool isBoss = actor.fightData().opt("boss") == "1" && !actor.prop_user;
    if (isPartner || isBoss) return {2, true};
    return {1, false};
}

void BatiLogic::shakeForBreak() {
    const Ref<ZGameSprite> actor = actor_;
    const auto scene = actor->placedWorld();
    if (!scene) return;

    double waveMs = 0;
    if (actor->isCameraFollow) {
        waveMs = scene->getIsMainFollow(actor) ? kWaveMainMs : kWaveFollowedMs;
    } else if (actor->isInCamera()) {
        waveMs = kWaveSeenMs;
    }
    if (waveMs > 0 && actor->parent()) {
        // The middle of the body, jump included: y 500, jumpY -80 and height 120 give 360.
        const Point centre{actor->x(), actor->y() + actor->jumpY() - actor->height() / 2};
        scene->soundWave(actor->parent()->localToGlobal(centre), waveMs);
    }
    scene->shake(kShakeSteps, 1, kShakePower * Util::powerScale);
}

void BatiLogic::startRecover(bool isDelay) {
    if (isDisposed() || !actor_ || actor_->isDie) return;
    // The timer can fire after the armour has come back by other means; then there is nothing to
    // start.
    if (isDelay && !force_) return;

    ZSetTimeout::clearTimeout(std::exchange(restartId_, 0));
    AnimationClock::add(this);
}

void BatiLogic::stop(double time) {
    if (force_) return;
    AnimationClock::remove(this);
    // After stop(2000), a startRecover() puts this back on the clock at once, but the refill waits
    // out the 2000 ms. A time of 0 leaves an earlier hold standing.
    if (time != 0) startTime_ = ZSetTimeout::localNow() + time;
}

void BatiLogic::advanceTime(double /*time*/) {
    if (isDisposed() || !actor_ || actor_->isDie) return;
    const Ref<ZGameSprite> actor = actor_;
    if (!force_ && startTime_ > ZSetTimeout::localNow()) return;
    // NaN before the first break makes this comparison false, so the refill passes. The same goes
    // for startTime_ above.
    if (Clock::now() - lastBreakTime_ < kBrokenMs) return;
    if (isLocked()) return;

    const double ceiling = actor->batiCeiling();
    // Full armour stays on the clock, so later wear is refilled without another startRecover.
    if (actor->batiNum >= ceiling) return setForce(false);

    // With 5000 ms and a ceiling of 1000, each frame adds 4.4, and 228 frames fill the armour at
    // any frame rate.
    const double step = kFrameStepMs / batiRtime_ * ceiling;
    actor->batiNum += step;
    actor->dispatchEventWith(ZGameSprite::EVENT_MODIFY_BATI, false, step);
    if (actor->batiNum >= ceiling) {
        setForce(false);
        actor->batiNum = ceiling;
        actor->showEffect("fangyuximofalan");
    }
}

void BatiLogic::dispose() {
    if (isDisposed()) return;
    AnimationClock::remove(this);
    ZSetTimeout::clearTimeout(std::exchange(restartId_, 0));
    if (actor_) actor_->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::dispose));
    actor_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
