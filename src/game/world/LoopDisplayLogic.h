#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

/// An endless horizontal row of a layer's picture, which runs by itself: tiles of `d` cover `viewW` and
/// move `speedX` pixels a frame, jumping back by one picture's width.
class LoopDisplayLogic : public Sprite, public Animatable {
public:
    void construct(const Ref<DisplayObject>& d, double viewW, double speedX);
    void dispose() override;
    void advanceTime(double time) override;
};

}  // namespace quorin
