#pragma once

#include "runtime/Object.h"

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
    /// The checker itself is moving the actor.
    bool ischeckFloorYing = false;
};

}  // namespace quorin
