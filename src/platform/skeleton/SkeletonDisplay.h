#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

/// Shows a skeleton. It moves when it is advanced; its owner puts it on the animation clock.
class SkeletonDisplay : public DisplayObject, public Animatable {
public:
    void construct(const Ref<SkeletonData>& data);
    /// Also leaves the clock and disposes the state. The data and its atlas are shared, and stay.
    void dispose() override;

    const Ref<AnimationState>& state() const { return state_; }
    Skeleton& skeleton() const { return state_->skeleton(); }

    virtual double timeScale() const { return timeScale_; }
    virtual void setTimeScale(double scale) { timeScale_ = scale; }
    /// Advances the state by `time` seconds times the time scale. 0 shows the pose of the moment.
    void advanceTime(double time) override;

    /// Multiplies the slots' own tints.
    uint32_t color() const override { return color_; }
    void setColor(uint32_t color) override { color_ = color; }

    /// Around the present pose.
    Rect boundsUnder(const Matrix& matrix) const override;
    void render(Painter& painter) override;

private:
    void drawSlot(Painter& painter, int index) const;

    Ref<AnimationState> state_;
    double timeScale_ = 1;
    uint32_t color_ = 0xFFFFFF;
    /// Slot indices, from back to front.
    std::vector<int> drawOrder_;
};

}  // namespace quorin
