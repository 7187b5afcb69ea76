/*
 * Puts a stored function on the animation clock: start adds the object, each tick passes its time
 * on to the function, and stop or dispose takes it off.
 */
#include "game/reward/FrameStep.h"

namespace quorin {

void FrameStep::construct(const Function& step) {
    step_ = step;
}

void FrameStep::start() {
    if (!isDisposed()) AnimationClock::add(this);
}

void FrameStep::stop() {
    AnimationClock::remove(this);
}

bool FrameStep::isRunning() const {
    return AnimationClock::contains(const_cast<FrameStep*>(this));
}

void FrameStep::advanceTime(double time) {
    if (step_) step_(time);
}

void FrameStep::dispose() {
    stop();
    step_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
