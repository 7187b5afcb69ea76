#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class ZGameSprite;

/// Finds the floor, platform or pit under an actor.
class CheckFloorY : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    void check(bool isCheckFloor = false, bool isCheckHollow = true);
    /// The actor drops through that formatted floor box.
    void fall(const Value& floor);
    /// The floor may have changed.
    bool isModifyFloor = false;
    /// A rider's offset along the floor box that carries it.
    double offsetX = 0;
    /// The rider's x is not to follow its carrier.
    bool isNoUpdateX = false;
    /// A rider keeps its offset along its floor box, mirrored when the carrier turned.
    void updateX(bool isTurnDir = false);
    /// Puts the ground line on the box.
    void updateY(const Value& box, double floorY, bool isAutoCheck = false);
    /// The checker itself is moving the actor.
    bool ischeckFloorYing = false;
};

}  // namespace quorin
