#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Sets up the fight with a roaming boss.
class CycleFightLogic : public Object {
public:
    static Ref<CycleFightLogic> instance;
    static Ref<CycleFightLogic> getInstance();

    void start();
};

}  // namespace quorin
