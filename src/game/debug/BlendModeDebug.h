#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Event;

/// A developer's tool that steps a display through the blend modes made of pairs of blend factors.
class BlendModeDebug {
public:
    /// Touches on `root` (the program's root when null) and the up and down keys cycle the factors of
    /// `display`. A later call switches the display and keeps the place in the cycle.
    static void debug(const Ref<DisplayObject>& display, const Ref<DisplayObject>& root = nullptr);

    /// The source and the destination factor of the next step, each an index into the ten factors.
    static inline int i = 0;
    static inline int j = 0;

private:
    static void step(int direction);
    static void keyHandle(const Event& event);
    static void touchHandle(const Event& event);
};

}  // namespace quorin
