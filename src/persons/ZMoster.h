#pragma once

#include "game/actor/ZGameSprite.h"

namespace quorin {

/// A monster of the older, free-moving kind: an actor that walks on its own and that the world lists apart.
class ZMoster : public ZGameSprite {};

}  // namespace quorin
