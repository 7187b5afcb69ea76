#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The arena's tier screen, and the way into its fights.
class ArenaLogic : public EventDispatcher {
public:
    static Ref<ArenaLogic> instance;
    static Ref<ArenaLogic> getInstance();

    Value start();
    Value cstart();
};

}  // namespace quorin
