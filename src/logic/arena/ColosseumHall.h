#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Directs the colosseum's hall.
class ColosseumHall : public Object {
public:
    static Ref<ColosseumHall> instance;
    static Ref<ColosseumHall> getInstance();

    void construct();
};

}  // namespace quorin
