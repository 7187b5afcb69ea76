#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// A developer's tool that steps a display through the blend modes made of pairs of blend factors.
class BlendModeDebug {
public:
    /// Touches and keys on `root` (the program's root when null) cycle the factors of `display`.
    static void debug(const Ref<DisplayObject>& display, const Ref<DisplayObject>& root = nullptr);
};

}  // namespace quorin
