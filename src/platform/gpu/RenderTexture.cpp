/*
 * Sizes a root texture in whole pixels from points and a scale, and hands drawing to the shared
 * painter, which aims at this texture's own surface.
 */
#include "platform/gpu/RenderTexture.h"

#include "platform/display/DisplayObject.h"
#include "platform/gpu/Painter.h"

namespace quorin {
namespace {

double screenScale = 1;

}  // namespace

void RenderTexture::construct(double width, double height, double scale) {
    // Written as a negation so that NaN takes the screen's scale too.
    if (!(scale > 0)) scale = screenScale;
    RootTexture::construct(pixelsFor(width, scale), pixelsFor(height, scale), scale);
}

void RenderTexture::draw(const Ref<DisplayObject>& object, const std::optional<Matrix>& matrix,
                         double alpha) {
    if (!object || isDisposed()) return;
    Painter::instance().drawInto(*this, *object, matrix ? *matrix : object->transformationMatrix(), alpha);
}

void RenderTexture::setScreenScale(double scale) {
    if (scale > 0) screenScale = scale;
}

}  // namespace quorin
