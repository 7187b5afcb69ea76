#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A group of scene layers that the world scales, scrolls and shakes together. Its children, position and
/// scale are those of an inner container, so that a punch zoom of the whole group can pivot on its own.
class ZBackground : public Sprite {
public:
    void construct();
    void dispose() override;

    /// Lays the layers out for a view `w` by `h` and a floor `max_width` wide, giving them the vertical
    /// parallax factors `moveYScale`, plus `moveYAddNum` for each further layer. Gives the narrowest width.
    double resize(double w, double h, double max_width, double moveYScale = 0, double moveYAddNum = 0.1,
                  double screenW = kNaN);
    /// The camera moved, zoomed, or rose above its lowest place.
    void updateX(double setX);
    void updateCameraX(double scale, double num);
    void updateYScale(double scale, double dScale);
    /// Does nothing.
    void updateY(double a, double b);
    /// A punch zoom of the whole group, back after `time` ms.
    void setScale(double num, double time);
    using DisplayObject::setScale;

    /// The narrowest layer of the last layout, and its width.
    Ref<DisplayObject> minBg;
    double minW = kNaN;
    /// The vertical factor of the group's "floor" layer; 0 without one.
    double floorScale = 0;
};

}  // namespace quorin
