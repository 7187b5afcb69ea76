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

    /// Pays the fight's gains into the player record; the settlement record, or null.
    Value jiesuan(bool isFightFin = false, int type = 0);
    /// The end of the fight, once the victory screen is closed.
    void fightFinEnd();
    /// Leaves the stage backwards.
    void chetui();
    /// After the victory screen the player goes on through a portal.
    bool isContinue = false;
    Value nextGroup;
};

}  // namespace quorin
