#pragma once

#include "runtime/Event.h"

namespace quorin {

class ZGameSprite;

/// An actor's motion physics.
class ZMoveLogic : public EventDispatcher {
public:
    /// The horizontal speed.
    void setXp(double xp);

    void construct(const Ref<ZGameSprite>& actor);
    /// The vertical speed; negative is up.
    double yp() const;
    void stopMove();
};

}  // namespace quorin
