/*
 * Cuts a sprite to a rectangle by stretching a small quad over it and using that as the mask. A
 * new rectangle reuses the quad; clearing the rectangle or disposing the sprite gives it up.
 */
#include "movie/display/ZSprite.h"

#include "platform/display/Quad.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZSprite, Sprite>("movie.display.ZSprite")
                        .constructor<>()
                        .property("clipRect", &ZSprite::clipRect, &ZSprite::setClipRect)
                        .method("flatten", &ZSprite::flatten)
                        .method("unflatten", &ZSprite::unflatten);

}  // namespace

void ZSprite::setClipRect(const std::optional<Rect>& rect) {
    maskR_ = rect;
    if (!rect) return dropClipQuad();

    if (!maskQ_) maskQ_ = make<Quad>(1, 1);
    maskQ_->setPosition(rect->x, rect->y);
    maskQ_->readjustSize(rect->width, rect->height);
    setMask(maskQ_);
    maskKind = MaskKind::shape;
}

void ZSprite::dropClipQuad() {
    // Without a quad the mask is left alone, so clearing a clip that was not set keeps a mask from
    // elsewhere.
    if (!maskQ_) return;

    maskQ_->dispose();
    maskQ_ = nullptr;
    setMask(nullptr);
}

void ZSprite::dispose() {
    dropClipQuad();
    setAlpha(0);
    setVisible(false);
    Sprite::dispose();
}

}  // namespace quorin
