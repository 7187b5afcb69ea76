#pragma once

#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

/// Dust that drifts in a scene area while the area is on the screen.
class Dust : public Sprite, public Animatable {
public:
    /// Every live dust checks again whether its area is on the screen.
    static void checkDust();

    void construct();
    void dispose() override;
    void advanceTime(double time) override;
    void setWidth(double width) override;
    void setHeight(double height) override;
    void setDisable(bool isDisabled);
};

}  // namespace quorin
