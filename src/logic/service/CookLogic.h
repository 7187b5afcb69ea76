#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The inn's offer of a meal.
class CookLogic : public EventDispatcher {
public:
    static Ref<CookLogic> instance;
    static Ref<CookLogic> getInstance();

    Value start();
};

}  // namespace quorin
