#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Directs the fights of the partner arena.
class PartnerArenaLogic : public Object {
public:
    static Ref<PartnerArenaLogic> instance;
    static Ref<PartnerArenaLogic> getInstance();

    void construct();
};

}  // namespace quorin
