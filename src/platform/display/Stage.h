#pragma once

#include "platform/display/Sprite.h"
#include "platform/geometry/Matrix3D.h"

namespace quorin {

/// The top of a display tree that is shown; its space is the global one. It hears the keys, and every touch
/// within its area that nothing inside it has stopped.
class Stage : public Sprite {
public:
    static constexpr Key EVENT_RESIZE = "resize";

    Stage() { onStage_ = true; }
    void construct(double width, double height);

    /// The area that is shown, in whole points. `width` and `height` measure the content, as everywhere.
    double stageWidth() const { return area_.width; }
    double stageHeight() const { return area_.height; }
    const Rect& area() const { return area_; }

    /// The background; black at first.
    uint32_t color() const override { return color_; }
    void setColor(uint32_t color) override { color_ = color & 0xFFFFFF; }

    /// Where nothing else is hit within its area, the stage itself is.
    Ref<DisplayObject> hitTest(Point local) override;

    /// The eye that sees tilted displays: over the middle of that display's stage or, for one that is
    /// on none, of the window.
    static Vector3 cameraFor(const DisplayObject& display);

protected:
    void setArea(double width, double height);
    void announceFrame(double seconds) const { DisplayObject::announceFrame(*this, seconds); }

private:
    friend class Screen;

    Rect area_;
    uint32_t color_ = 0;
};

}  // namespace quorin
