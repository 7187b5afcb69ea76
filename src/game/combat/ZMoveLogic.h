#pragma once

#include "runtime/Event.h"

namespace quorin {

/// An actor's motion physics.
class ZMoveLogic : public EventDispatcher {
public:
    /// The horizontal speed.
    void setXp(double xp);
};

}  // namespace quorin
