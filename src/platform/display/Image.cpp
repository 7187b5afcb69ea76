/*
 * A quad that takes its texture and readjusts its size on construction, and draws nothing while it
 * has no texture.
 */
#include "platform/display/Image.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Image, Quad>("display.Image").constructor<Ref<Texture>>();

}  // namespace

void Image::construct(const Ref<Texture>& texture) {
    Quad::setTexture(texture);
    readjustSize();
}

void Image::render(Painter& painter) {
    if (texture()) Quad::render(painter);
}

}  // namespace quorin
