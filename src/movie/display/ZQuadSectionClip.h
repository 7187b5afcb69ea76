#pragma once

#include "movie/display/ZQuadSection.h"
#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;

/// The circular wipe of any display. It is untouchable.
class ZQuadSectionClip : public Sprite, public IQuadSection {
public:
    /// Takes the place, name and options of `d` in its parent, and holds it as its only child.
    void construct(const Ref<DisplayObject>& d);

    /// The display when it is a clip, else null.
    Ref<ZClip> mc() const;

    double ratio() const override { return section_->ratio(); }
    void setRatio(double ratio) override { section_->setRatio(ratio); }
    uint32_t color() const override { return held_->color(); }
    void setColor(uint32_t color) override { held_->setColor(color); }
    Ref<Texture> texture() const override;
    void setTexture(const Ref<Texture>& texture) override;

private:
    Ref<DisplayObject> held_;
    Ref<ZQuadSection> section_;
};

}  // namespace quorin
