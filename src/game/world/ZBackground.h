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
    /// parallax factors `moveYScale`, plus `moveYAddNum` for each further layer. Gives the last factor.
    double resize(double w, double h, double max_width, double moveYScale = 0, double moveYAddNum = 0.1,
                  double screenW = kNaN);
    /// The camera moved, zoomed, or rose above its lowest place.
    void updateX(double setX);
    void updateCameraX(double scale, double num);
    void updateYScale(double scale, double dScale);
    /// Does nothing.
    void updateY(double a, double b);
    /// A punch zoom of the whole group, back after `time` ms of game clock.
    void setScale(double num, double time);
    void setScale(double scale) override;

    // The inner container's.
    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child) override;
    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index) override;
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child, bool dispose = false) override;
    Ref<DisplayObject> removeChildAt(int index, bool dispose = false) override;
    void removeChildren(bool dispose = false) override;
    int numChildren() const override;
    Ref<DisplayObject> getChildAt(int index) const override;
    Ref<DisplayObject> getChildByName(std::string_view childName) const override;
    int getChildIndex(const Ref<DisplayObject>& child) const override;
    void setChildIndex(const Ref<DisplayObject>& child, int index) override;
    double x() const override;
    void setX(double x) override;
    double y() const override;
    void setY(double y) override;
    double scaleX() const override;
    void setScaleX(double scale) override;
    double scaleY() const override;
    void setScaleY(double scale) override;

    /// The narrowest layer of the last layout, and its width.
    Ref<DisplayObject> minBg;
    double minW = kNaN;
    /// The vertical factor of the group's "floor" layer; 0 without one.
    double floorScale = 0;

private:
    void backScale();

    Ref<Sprite> inner_;
    int punchId_ = 0;
};

}  // namespace quorin
