#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Lays a snapshot of the screen over it while the scene behind changes, and then wipes or fades that away.
class EffectLogic : public Object {
public:
    static Ref<EffectLogic> instance;
    static Ref<EffectLogic> getInstance();

    /// Takes the snapshot, over an opaque fill when there is a colour.
    void show(double color = kNaN);
    /// Type 0 wipes; any other fades over `time` ms.
    void start(const Function& startFinFun = nullptr, double time = 1000, int type = 0);
};

}  // namespace quorin
