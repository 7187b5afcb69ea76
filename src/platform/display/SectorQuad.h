#pragma once

#include "platform/display/Quad.h"

namespace quorin {

struct Triangles;

/// A quad that shows only a sector about its centre, swept clockwise from twelve o'clock: a cool-down,
/// or as a mask a circular reveal. Its bounds are always those of the whole.
class SectorQuad : public Quad {
public:
    /// The share of a full turn that shows, from 0 to 1.
    virtual double ratio() const { return ratio_; }
    virtual void setRatio(double ratio);

    bool covers(Point local) const override;
    void render(Painter& painter) override;

private:
    Triangles sector() const;

    double ratio_ = 1;
};

}  // namespace quorin
