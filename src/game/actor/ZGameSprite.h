#pragma once

#include "movie/ZGameClip.h"

namespace quorin {

/// The animated actor behind every fighter, monster and projectile.
class ZGameSprite : public ZGameClip {
public:
    /// The height above the floor; negative is up.
    double jumpY() const;
    /// The height of its body in the idle label; NaN until that is known.
    double waitHeight() const;
    /// The actor that it hit last, for three seconds.
    Ref<ZGameSprite> currHited() const;

protected:
    bool isActor() const override { return true; }
};

}  // namespace quorin
