#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The scene's light: it darkens or tints the whole scene and lets the registered lights shine through.
class StageLight : public Object {
public:
    /// Asks the active mask to redraw after `delayNum` ms (0: now); the plain mask has nothing to redraw.
    void flushLight(double delayNum = 1);
};

}  // namespace quorin
