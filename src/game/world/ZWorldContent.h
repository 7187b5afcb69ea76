#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZWorld;

/// The one container inside the world that the camera moves and zooms. As it moves it keeps the layer
/// groups' parallax in step, and gives every other layer one vertical offset: that of the lanes (how far
/// the view stands above its lowest place, times the floor layer's factor) plus that of the shake.
class ZWorldContent : public Sprite {
public:
    void construct(const Ref<ZWorld>& zw);
    void dispose() override;

    /// The camera's limits, whenever it works them out.
    void cameraUpdate(double l, double r, double u, double d);

    void setX(double x) override;
    void setY(double y) override;
    void setScaleX(double scale) override;
    /// The offset of a shake of the whole content.
    void setShakeY(double shakeY);
    double shakeY() const { return shakeY_; }

    /// The position without the side effects, for re-pivoting.
    double superX() const { return DisplayObject::x(); }
    void setSuperX(double x) { DisplayObject::setX(x); }
    double superY() const { return DisplayObject::y(); }
    void setSuperY(double y) { DisplayObject::setY(y); }

    /// Null once disposed; every setter then does nothing.
    Ref<ZWorld> zw;
    /// The vertical factor of the main group's "floor" layer; 0 without one.
    double floorScale = 0;
    /// `backgroundHeight` less the view's height, taken at the first camera update.
    double srcOverHeight = kNaN;

private:
    void placeLayers();

    /// The lowest y that the camera allows.
    double maxD_ = 0;
    double shakeY_ = 0;

    double setOtherY = 0;
};

}  // namespace quorin
