#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Keeps a speech bubble over its speaker.
class TalkBubbleLogic : public Object {
public:
    /// The margin that bubbles keep from the sides of the view.
    static inline double paddingX = 0;
};

}  // namespace quorin
