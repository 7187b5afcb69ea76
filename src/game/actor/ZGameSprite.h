#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// The animated actor behind every fighter, monster and projectile.
class ZGameSprite : public ZClip {
public:
    /// The height above the floor; negative is up.
    double jumpY() const;
    /// The height of its body in the idle label; NaN until that is known.
    double waitHeight() const;

protected:
    bool isActor() const override { return true; }
};

}  // namespace quorin
