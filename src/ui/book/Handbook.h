#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The handbook of monsters and partners.
class Handbook : public EventDispatcher {
public:
    static Ref<Handbook> instance;
    static Ref<Handbook> getInstance();

    void show(const MaybeText& id = {}, int type = 0);

    /// Two of the types that it opens as.
    static constexpr int kContractArena = 2;
    static constexpr int kRevive = 3;
};

}  // namespace quorin
