#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

/// A step that a display runs once a frame on the animation clock, beside its clip, which leaves the clock
/// by itself when a label runs out.
class FrameStep : public Object, public Animatable {
public:
    void construct(const Function& step);
    void start();
    void stop();
    bool isRunning() const;
    void advanceTime(double time) override;
    /// Leaves the clock and lets go of the step, which holds its owner.
    void dispose() override;

private:
    Function step_;
};

}  // namespace quorin
