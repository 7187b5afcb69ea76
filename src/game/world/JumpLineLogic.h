#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZGameSprite;

/// A fighter's animated change of lane.
class JumpLineLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    /// Any type but 0 also plays a label of movement.
    void jump(int jumpType = 0);
    /// The depth scale of the back lane, by default and in the present scene.
    static constexpr double srcJumpTargetScale = 0.85;
    static inline double jumpTargetScale = srcJumpTargetScale;
};

}  // namespace quorin
