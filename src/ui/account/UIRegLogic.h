#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The scene in which a new player chooses a character.
class UIRegLogic : public Object {
public:
    static Ref<UIRegLogic> instance;
    static Ref<UIRegLogic> getInstance();
    void dispose() override;

    /// Calls `registerRole(job, name)` once the choice is made.
    void show(const Function& registerRole);
};

}  // namespace quorin
