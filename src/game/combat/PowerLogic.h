#pragma once

#include "runtime/Event.h"

namespace quorin {

/// A fighter's power gauge.
class PowerLogic : public EventDispatcher {
public:
    void modifyPower(double num);
};

}  // namespace quorin
