#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Runs a fight: it releases the waves of monsters, and settles the fight at its end.
class ParseMosterLogic : public Object {
public:
    /// The saved state of the fight in progress.
    static inline Value fightInfo;
    /// The fight that runs, or null.
    static inline Ref<ParseMosterLogic> instance;
    /// Every monster of the fight has been beaten.
    bool isClearMoster();
};

}  // namespace quorin
