#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

/// The frame-rate meter, whose scale the motion physics multiplies into each per-frame step.
class GetCurrFPS : public Object, public Animatable {
public:
    void advanceTime(double time) override;

    /// 60 divided by the measured rate; 1 until a rate is taken.
    double fpsScale = 1;
};

}  // namespace quorin
