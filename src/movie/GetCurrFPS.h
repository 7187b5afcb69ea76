#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

/// The frame-rate meter, whose scale the motion physics multiplies into each per-frame step. Nothing puts it
/// on the animation clock, so the scale stays 1 and motion advances per rendered frame, as the designers'
/// numbers assume; driven once a frame, it would measure the rate and make up for a slow device.
class GetCurrFPS : public Object, public Animatable {
public:
    /// One frame of `time` seconds.
    void advanceTime(double time) override;

    /// 60 divided by the measured rate; 1 until a rate is taken.
    double fpsScale = 1;
    /// The window that is being measured, and the rate as it was last taken and accepted.
    double mTotalTime = 0;
    int mFrameCount = 0;
    double mFps = 0;
    int _pfps = 60;
};

}  // namespace quorin
