#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The offer to repair armour.
class FixLogic : public EventDispatcher {
public:
    static Ref<FixLogic> instance;
    static Ref<FixLogic> getInstance();

    Value start();
};

}  // namespace quorin
