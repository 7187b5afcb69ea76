#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A layer of the world: floor, shadows, a lane, effects or lights. It keeps the y that it is given apart
/// from the y that it shows, which adds the shake offset (unless it is a layer that does not shake) and the
/// pivot of its punch zoom.
class FloorSprite : public Sprite {
public:
    void construct(bool isNoShake = false);
    void dispose() override;

    /// The y that it was given.
    double y() const override { return y_; }
    void setY(double y) override;
    double shakeY() const { return s_y; }
    void setShakeY(double shakeY);
    /// A short zoom to `num` about the followed point, back to 1 after `time` ms of game clock (scripts may
    /// leave out `time`: 200). A weaker zoom than the one that runs is ignored, and so is any zoom while the
    /// layer is off the stage.
    void setScale(double num, double time);
    using DisplayObject::setScale;
    static constexpr double kPunchMs = 200;

    /// Lanes are built so: they ignore shake offsets.
    bool isNoShake = false;

private:
    void applyY();
    void backScale();

    double y_ = 0;
    /// Set by the first punch zoom, which moves the pivot to half the stage's height.
    double py_ = 0;
    double s_y = 0;
    int delayBack_ = 0;
};

}  // namespace quorin
