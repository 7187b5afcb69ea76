#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

enum class Stacked : uint8_t { Under, Above };

/// Puts `display` directly under or above `neighbour`, wherever it was. The neighbour must have a parent.
inline void stackNextTo(const Ref<DisplayObject>& display, const Ref<DisplayObject>& neighbour,
                        Stacked side) {
    const auto container = neighbour->parent();
    int index = container->getChildIndex(neighbour);
    // One that lies lower already leaves a gap, into which the neighbour sinks.
    if (display->isChildOf(*container) && container->getChildIndex(display) < index) --index;
    container->addChildAt(display, side == Stacked::Above ? index + 1 : index);
}

}  // namespace quorin
