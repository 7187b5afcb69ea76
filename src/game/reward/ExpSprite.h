#pragma once

#include "runtime/Object.h"

namespace quorin {

/// An orb of experience on its way to the hero.
class ExpSprite : public Object {
public:
    /// Presents the hero's new level.
    static void userLevelUPLogic();
};

}  // namespace quorin
