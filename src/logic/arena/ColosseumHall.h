#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Directs the colosseum's hall.
class ColosseumHall : public Object {
public:
    static Ref<ColosseumHall> instance;
    static Ref<ColosseumHall> getInstance();

    void construct();
    /// The hero fell in the arena: a failure sound and a loss of reputation.
    void userDie();

    /// The round being fought, with its entry fee `money`.
    Value currFO;
};

}  // namespace quorin
