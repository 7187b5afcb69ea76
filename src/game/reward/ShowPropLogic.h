#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// Drops a list of items, and coins, at an actor, for the player to pick up.
class ShowPropLogic : public Object {
public:
    /// Made at first use; it lives for the whole run.
    static inline Ref<ShowPropLogic> instance;
    static Ref<ShowPropLogic> getInstance();

    /// Takes the entries out of `propArr` as it handles them.
    static void show(const Ref<ZGameSprite>& actor, const Value& propArr, int coin = 0);
    /// True only for the player's hero standing on an item that the attack key picks up; it takes the item.
    static bool check(const Ref<ZGameSprite>& actor);
    /// Disposes every prop that it made; the manager itself stays.
    void dispose() override;
};

}  // namespace quorin
