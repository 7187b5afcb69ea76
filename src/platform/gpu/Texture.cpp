/*
 * Makes root textures from a picture or a colour, and has the painter read pixels back. Both
 * factories go through `makeFilled`, which constructs first and fills second, so a failure can
 * come from either step.
 */
#include "platform/gpu/Texture.h"

#include "platform/gpu/Painter.h"
#include "platform/gpu/RootTexture.h"
#include "platform/picture/Picture.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<Texture>("platform.gpu.Texture")
                        .property("width", &Texture::width)
                        .property("height", &Texture::height)
                        .property("frameWidth", &Texture::frameWidth)
                        .property("frameHeight", &Texture::frameHeight)
                        .property("scale", &Texture::scale)
                        .method("dispose", &Texture::dispose);

/// Makes a texture and fills it. When that fails its memory is free again at once, for a second try.
template <class Fill>
Ref<Texture> makeFilled(int pixelWidth, int pixelHeight, double scale, Fill fill) {
    const auto texture = make<RootTexture>(pixelWidth, pixelHeight, scale);
    try {
        fill(*texture);
    } catch (...) {
        // Filling may create the surface and throw there. Disposing takes the bytes off the ledger
        // now, whoever still holds a reference.
        texture->dispose();
        throw;
    }
    return texture;
}

}  // namespace

Ref<Texture> Texture::fromPicture(const Picture& picture, double scale) {
    return makeFilled(picture.width(), picture.height(), scale,
                      [&](RootTexture& texture) { texture.upload(picture); });
}

Ref<Texture> Texture::fromColor(double width, double height, uint32_t color, double alpha) {
    // At scale 1 points are pixels, and fractions round up: a width of 10.2 gives a texture whose
    // `width()` is 11.
    return makeFilled(RootTexture::pixelsFor(width, 1), RootTexture::pixelsFor(height, 1), 1,
                      [&](RootTexture& texture) { texture.clear(color, alpha); });
}

Ref<Picture> Texture::toPicture() {
    return Painter::instance().read(*this);
}

}  // namespace quorin
