#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// Runs an actor's buffers over time: stuns, armour, health and property effects.
class ExecBufferLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    /// A stun of `time` ms, unless the actor resists it or a longer one runs.
    void xuanyun(double time);
    /// The newest running entry whose properties hold the key, or null.
    Value checkKeep(Key key) const;
};

}  // namespace quorin
