#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// The animated actor behind every fighter, monster and projectile.
class ZGameSprite : public ZClip {
protected:
    bool isActor() const override { return true; }
};

}  // namespace quorin
