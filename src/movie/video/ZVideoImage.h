#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A video inside the display tree.
class ZVideoImage : public Sprite {
public:
    /// Disposes the streams that are still open, the newest first.
    static void closeStreams();
};

}  // namespace quorin
