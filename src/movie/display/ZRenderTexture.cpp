/*
 * Ties a render texture to the scene change and to the restore callback, both of which end in
 * `dispose`.
 */
#include "movie/display/ZRenderTexture.h"

#include "tooles/util/Lifecycle.h"

namespace quorin {

void ZRenderTexture::construct(double width, double height, bool persistent, double scale) {
    RenderTexture::construct(width, height, scale);
    persistent_ = persistent;
    setOnRestore(bind(&ZRenderTexture::dispose));
    Util::addTurnStageDispose(this);
}

void ZRenderTexture::dispose() {
    Util::removeTurnStageDispose(this);
    RenderTexture::dispose();
}

void ZRenderTexture::draw(const Ref<DisplayObject>& object, const std::optional<Matrix>& matrix,
                          double alpha) {
    // Clearing comes before the base class draws, and a texture that is already disposed is not
    // cleared.
    if (!persistent_ && !isDisposed()) clear();
    RenderTexture::draw(object, matrix, alpha);
}

}  // namespace quorin
