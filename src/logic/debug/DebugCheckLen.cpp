/*
 * Draws one circle into a texture at a fixed size and from then on only scales and shifts that
 * image, so a new radius needs no new drawing. `construct` has to run before `setWidth`, which
 * works on the image.
 */
#include "logic/debug/DebugCheckLen.h"

#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"

namespace quorin {
namespace {

constexpr double kOutline = 2;
constexpr uint32_t kFill = 0xFF0000;
constexpr double kFillAlpha = 0.5;

}  // namespace

void DebugCheckLen::construct() {
    name = "测距工具";
    Drawing drawing;
    drawing.lineStyle(kOutline, 0xFFFFFF);
    drawing.beginFill(kFill, kFillAlpha);
    // The outline needs room outside the radius: 2 * (500 + 2) gives a square of 1004 pixels with
    // the centre at 502.
    const double side = 2 * (kDrawnRadius + kOutline);
    drawing.drawCircle({side / 2, side / 2}, kDrawnRadius);
    drawing.endFill();
    const int pixels = static_cast<int>(side);
    circle_ = make<Image>(Texture::fromPicture(*drawing.toPicture(pixels, pixels)));
    addChild(circle_);
    setWidth(kDrawnRadius);
}

double DebugCheckLen::width() const {
    return radius_;
}

void DebugCheckLen::setWidth(double radius) {
    radius_ = radius;
    // The picture stays centred on the origin at any scale.
    const double scale = radius / kDrawnRadius;
    // For a radius of 250 the scale is 0.5 and `half` is 251, so the image moves to (-251, -251).
    const double half = (kDrawnRadius + kOutline) * scale;
    circle_->setScale(scale);
    circle_->setPosition(-half, -half);
}

void DebugCheckLen::dispose() {
    if (circle_) {
        circle_->texture()->dispose();
        circle_->removeFromParent(true);
        circle_ = nullptr;
    }
    Sprite::dispose();
}

}  // namespace quorin
