/*
 * Joins a quad that draws a sector to the wipe interface, so that code holding only the interface
 * can drive it. The accessors pass straight to the quad and keep no state here.
 */
#pragma once

#include "movie/display/IQuadSection.h"
#include "platform/display/SectorQuad.h"

namespace quorin {

/// The circular wipe of one picture or colour. It is untouchable.
class ZQuadSection : public SectorQuad, public IQuadSection {
public:
    void construct(double width, double height, uint32_t color = 0xFFFFFF);

    // The base is named in each of these calls because a plain call would reach this override
    // again and recurse without end.
    double ratio() const override { return SectorQuad::ratio(); }
    void setRatio(double ratio) override { SectorQuad::setRatio(ratio); }
    uint32_t color() const override { return SectorQuad::color(); }
    void setColor(uint32_t color) override { SectorQuad::setColor(color); }
    Ref<Texture> texture() const override { return SectorQuad::texture(); }
    void setTexture(const Ref<Texture>& texture) override { SectorQuad::setTexture(texture); }
};

}  // namespace quorin
