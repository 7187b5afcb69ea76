/*
 * Holds the size and texture of a rectangle and works out which part of it has pixels; the size is
 * kept apart from the display's scale.
 */
#include "platform/display/Quad.h"

#include "platform/gpu/Painter.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Quad, DisplayObject>("display.Quad")
                        .constructor<double, double, uint32_t>({0, 0, 0xFFFFFF})
                        .property("texture", &Quad::texture, &Quad::setTexture)
                        .field("smoothing", &Quad::smoothing)
                        .method("readjustSize", [](Quad& self) { self.readjustSize(); });

}  // namespace

void Quad::construct(double width, double height, uint32_t color) {
    readjustSize(width, height);
    // The qualified call sets the quad's own tint, whatever a subclass overrides.
    Quad::setColor(color);
}

void Quad::readjustSize() {
    if (texture_) readjustSize(texture_->frameWidth(), texture_->frameHeight());
}

Rect Quad::paintedRect() const {
    if (!texture_ || !texture_->frame()) return rect();

    const Rect& frame = *texture_->frame();
    const double across = size_.x / frame.width;
    const double down = size_.y / frame.height;
    // A texture of 80 by 60 with the frame (-10, -20, 100, 100), on a quad of 200 by 100, is
    // stretched by 2 and 1 and covers (20, 20, 160, 60).
    return {-frame.x * across, -frame.y * down, texture_->width() * across, texture_->height() * down};
}

void Quad::render(Painter& painter) {
    painter.drawQuad(texture_.get(), rect(), color_, smoothing);
}

}  // namespace quorin
