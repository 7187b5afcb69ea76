#pragma once

#include "platform/picture/Picture.h"
#include "runtime/Object.h"

namespace quorin {

/// The device's camera. The desktop has none; its stand-in sees the picture file of the setting
/// `camera-picture` in every frame, so that a developer can show the scanner a code.
class Camera : public Object {
public:
    /// None when the device has no camera, or the stand-in's picture cannot be read.
    static Ref<Camera> getDefault();

    void construct(Ref<Picture> seen);

    /// Asks for a frame size and rate; the camera keeps the frame's shape, so the size it takes can differ.
    void setMode(double width, double height, double fps);
    int width() const { return width_; }
    int height() const { return height_; }
    double fps() const { return fps_; }

    /// What the camera sees now, at its present size.
    Ref<Picture> frame() const;

private:
    Ref<Picture> seen_;
    int width_ = 0;
    int height_ = 0;
    double fps_ = 0;
};

}  // namespace quorin
