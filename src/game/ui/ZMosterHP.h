#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZGameSprite;

/// The small health bar over a fighter that is not the hero.
class ZMosterHP : public Sprite {
public:
    void construct(const Ref<ZGameSprite>& fighter);
    /// Shows the health over the maximum, and fades out again.
    void flush();
};

}  // namespace quorin
