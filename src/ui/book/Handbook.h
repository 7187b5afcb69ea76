#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The handbook of monsters and partners.
class Handbook : public EventDispatcher {
public:
    static Ref<Handbook> instance;
    static Ref<Handbook> getInstance();

    void show(const MaybeText& id = {}, int type = 0);
    /// The gold that reviving a partner of that level costs; NaN for a level the table lacks.
    static double getExpendFromLV(int lv);
    /// A partner's level at that experience.
    static int getLvFromExp(double exp);

    /// Two of the types that it opens as.
    static constexpr int kContractArena = 2;
    static constexpr int kRevive = 3;
};

}  // namespace quorin
