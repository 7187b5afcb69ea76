#pragma once

#include "movie/display/ZSprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

/// An endless horizontal row of a layer's picture, which runs by itself: tiles of `d` cover `viewW` and
/// move `speedX` pixels a frame, jumping back by one picture's width.
class LoopDisplayLogic : public ZSprite, public Animatable {
public:
    void construct(const Ref<DisplayObject>& d, double viewW, double speedX);
    void dispose() override;
    void advanceTime(double time) override;

    /// Pixels a frame; positive runs to the right.
    double speedX = 0;
    /// The picture's width, after which the row jumps back.
    double oneNum = 0;
    double srcX = 0;
    double moveNum = 0;
    Ref<ZSprite> contSP;
};

}  // namespace quorin
