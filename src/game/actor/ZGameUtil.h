#pragma once

#include <string_view>

#include "runtime/Event.h"
#include "runtime/Value.h"

namespace quorin {

class ZGameSprite;

/// Small rules and switches that belong to no one actor: the weight of a body, and a corpse that rises as a
/// new monster.
class ZGameUtil {
public:
    /// Off, damage wears the armour of an actor with a job only while its `defaultRigidBody` is set.
    static inline bool isDefaultRigidBody = true;

    /// In kg, for a height in cm.
    static double getWeight(double height);
    /// The lightest that a body can be, in kg: the rule above gives a small one nothing or less, and so that
    /// even the smallest can be knocked about, it weighs this much in fights and in the books.
    static constexpr double kLeastWeight = 1;
    /// "Shibian": the monster that `text` ("id:" and a monster id) names gets up out of the corpse.
    static void cadaverization(const Ref<ZGameSprite>& zg, std::string_view text);
    /// The monster's library has arrived; `o` is {zg: the corpse, data: the monster's record}.
    static void loadPersonRet(const Value& lib, const Value& o);
    static void mcCompleteDispose(const Event& event);
};

}  // namespace quorin
