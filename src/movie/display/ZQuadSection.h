#pragma once

#include "movie/display/IQuadSection.h"
#include "platform/display/SectorQuad.h"

namespace quorin {

/// A circular wipe of one picture or colour.
class ZQuadSection : public SectorQuad, public IQuadSection {
public:
    double ratio() const override { return SectorQuad::ratio(); }
    void setRatio(double ratio) override { SectorQuad::setRatio(ratio); }

    /// The options of the layer item that it shows.
    Value op;
};

}  // namespace quorin
