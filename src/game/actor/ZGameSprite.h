#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// The animated actor behind every fighter, monster and projectile.
class ZGameSprite : public ZClip {};

}  // namespace quorin
