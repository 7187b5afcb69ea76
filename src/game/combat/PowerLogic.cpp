/*
 * Runs a charge on the animation clock and turns a full gauge into a skill's powered form. `start`
 * resets the timers and joins the clock; each tick turns elapsed server time into fill through
 * `modifyPower`. Once the gauge is full, ticks count the holding time instead, then switch to
 * another skill or call `exec`. `exec` ends through `stop`, which leaves the clock and announces
 * the end of the charge.
 */
#include "game/combat/PowerLogic.h"

#include <algorithm>

#include "game/fighter/BasicPerson.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

using C = PowerLogic;

const auto kClass = defineClass<C, EventDispatcher>("game.combat.PowerLogic")
                        .method("checkPower", &C::checkPower)
                        .method("modifyPower", &C::modifyPower)
                        .method("start", &C::start)
                        .method("stop", &C::stop)
                        .method("exec", &C::exec)
                        .field("powerBL", &C::powerBL)
                        .field("powerType", &C::powerType)
                        .field("isPlay", &C::isPlay);

}  // namespace

void PowerLogic::construct(const Ref<ZGameSprite>& actor) {
    actor_ = actor;
    fighter_ = dynamic_cast<BasicPerson*>(actor.get());
    actor->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::dispose));
}

void PowerLogic::modifyPower(double num) {
    if (isNaN(num)) return;
    // The clamp lands on exactly 1, which the `== 1` test in `exec` relies on: 0.9 plus 0.3 gives
    // 1, not 1.2.
    powerBL = std::clamp(powerBL + num, 0.0, 1.0);
    if (actor_) actor_->dispatchEventWith(BasicPerson::EVENT_POWER_PROGRESS, false, powerBL);
}

void PowerLogic::start(const Value& row) {
    if (isDisposed()) return;
    if (powerType == 0) powerBL = 0;
    fullTime_ = 0;
    chargeTime_ = row.opt("time").toNumber();
    row_ = row;
    isPlay = true;
    lastStep_ = ZSetTimeout::getNow();
    AnimationClock::add(this);
}

void PowerLogic::advanceTime(double /*time*/) {
    if (isDisposed() || !actor_) return;
    const double now = ZSetTimeout::getNow();
    // The exchange stores `now` for the next tick while it yields the previous one. With a `time`
    // of 1000, 50 ms at time scale 1 adds 0.05 to the gauge.
    const double step = (now - std::exchange(lastStep_, now)) * actor_->timeScale();

    if (powerBL >= 1) {
        const Value chargeTime = row_.opt("chargeTime");
        // Without a `chargeTime` the full gauge simply waits for a call of `exec` or `stop`.
        if (chargeTime.isAbsent()) return;
        fullTime_ += step;
        if (!(fullTime_ > chargeTime.toNumber())) return;

        const Value next = row_.opt("gotoSkill");
        if (fighter_ && next.isPresent() && !next.str().empty() && fighter_->gotoSkill(next.str())) return;
        exec();
        return;
    }
    if (chargeTime_ > 0) modifyPower(step / chargeTime_);
}

bool PowerLogic::exec() {
    const bool isFull = powerBL == 1;
    if (isFull && actor_) {
        // Local copies keep the actor and the row usable if a call below leads to `dispose`, which
        // clears both fields.
        const Ref<ZGameSprite> actor = actor_;
        const Value row = row_;
        if (powerType == 0) powerBL = 0;
        if (actor->currSkillObj().isRecord()) actor->currSkillObj().set("isEnd", true);
        if (row.isRecord()) actor->execBufferByObj(row);
        const std::string act2 = row.opt("act2").str();
        if (fighter_ && !act2.empty()) {
            fighter_->gotoPlayAct(act2);
        } else {
            const Value label = actor->getCurrLabelObj();
            if ((label.opt("loop").isPresent() && label["loop"] == 0) || label.opt("noLoop").truthy()) {
                actor->isHoleMovie = false;
                actor->wait();
            }
        }
    }
    stop();
    return isFull;
}

void PowerLogic::stop() {
    // Leaving the clock comes before the `isPlay` test, so it happens even when no charge runs,
    // while the end event goes out once per charge.
    AnimationClock::remove(this);
    if (!isPlay) return;
    isPlay = false;
    if (actor_) actor_->dispatchEventWith(BasicPerson::EVENT_POWER_END_LISTENER);
}

void PowerLogic::dispose() {
    if (isDisposed()) return;
    AnimationClock::remove(this);
    if (actor_) actor_->removeEventListener(ZClip::EVENT_MC_DISPOSE, bind(&C::dispose));
    actor_ = nullptr;
    fighter_ = nullptr;
    row_ = nullptr;
    EventDispatcher::dispose();
}

}  // namespace quorin
