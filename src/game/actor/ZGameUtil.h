#pragma once

namespace quorin {

/// Small rules and switches that belong to no one actor.
class ZGameUtil {
public:
    /// Off, damage wears the armour of an actor with a job only while its `defaultRigidBody` is set.
    static inline bool isDefaultRigidBody = true;
};

}  // namespace quorin
