#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// Wears down, breaks and refills an actor's super armour.
class BatiLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    void modifyNum(double num);
    /// Stops the refill, and holds it for `time` ms.
    void stop(double time = 0);
    /// Lets the refill run again.
    void startRecover();
    /// The armour is broken.
    bool force() const { return force_; }
    void setForce(bool isBroken);

private:
    bool force_ = false;
};

}  // namespace quorin
