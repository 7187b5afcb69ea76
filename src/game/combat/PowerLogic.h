#pragma once

#include "runtime/Event.h"

namespace quorin {

class ZGameSprite;

/// A fighter's power gauge.
class PowerLogic : public EventDispatcher {
public:
    void modifyPower(double num);

    void construct(const Ref<ZGameSprite>& actor);

    /// 1 keeps the gauge between charges, and hits fill it.
    int powerType = 1;
};

}  // namespace quorin
