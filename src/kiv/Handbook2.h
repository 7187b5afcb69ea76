#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The contract book screen, in which partners are tamed and recruited.
class Handbook2 : public EventDispatcher {
public:
    static Ref<Handbook2> instance;
    static Ref<Handbook2> getInstance();

    Value show();
};

}  // namespace quorin
