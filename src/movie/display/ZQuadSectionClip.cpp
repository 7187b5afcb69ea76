/*
 * Wraps an existing display in a sprite that takes over its place, name and options, and masks it
 * with a sector quad. Texture calls go to the wrapped display and have an effect only if it is a
 * quad.
 */
#include "movie/display/ZQuadSectionClip.h"

#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

using Wipe = ZQuadSectionClip;
const auto kClass = defineClass<Wipe, Sprite>("movie.display.ZQuadSectionClip")
                        .constructor<Ref<DisplayObject>>()
                        .field("op", &Wipe::op)
                        .property("mc", &Wipe::mc)
                        .property("ratio", &Wipe::ratio, &Wipe::setRatio)
                        .property("texture", &Wipe::texture, &Wipe::setTexture);

}  // namespace

void ZQuadSectionClip::construct(const Ref<DisplayObject>& d) {
    held_ = d;
    setTouchable(false);
    // Position and pivot are copied to the wrapper before they are zeroed on the display;
    // otherwise they would be lost or applied twice.
    setPosition(held_->position());
    setPivot(held_->pivotX(), held_->pivotY());
    op = held_->getMember("op");
    name = held_->name;

    held_->setPivot(0, 0);
    held_->setPosition(0, 0);
    // The wrapper goes in at the display's own index while the display is still there, which keeps
    // the stacking order once addChild moves the display inside. Without a parent, the wrapper is
    // left unplaced.
    if (const auto container = held_->parent()) container->addChildAt(this, container->getChildIndex(held_));

    // The mask lies in the display's own space, and so is scaled and turned with it.
    const Rect box = held_->localBounds();
    section_ = make<ZQuadSection>(box.width, box.height);
    // The bounds need not start at the origin: a box from -20 to 30 needs a mask 50 wide, placed
    // at -20.
    section_->setPosition(box.x, box.y);
    held_->setMask(section_);
    held_->maskKind = MaskKind::shape;
    held_->maskInverted = false;
    addChild(held_);
}

Ref<ZClip> ZQuadSectionClip::mc() const {
    return held_.as<ZClip>();
}

Ref<Texture> ZQuadSectionClip::texture() const {
    const auto picture = held_.as<Quad>();
    return picture ? picture->texture() : nullptr;
}

void ZQuadSectionClip::setTexture(const Ref<Texture>& texture) {
    if (const auto picture = held_.as<Quad>()) picture->setTexture(texture);
}

}  // namespace quorin
