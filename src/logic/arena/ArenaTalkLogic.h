#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The talk with the arena's keeper.
class ArenaTalkLogic : public EventDispatcher {
public:
    static Ref<ArenaTalkLogic> instance;
    static Ref<ArenaTalkLogic> getInstance();

    Value start();
};

}  // namespace quorin
