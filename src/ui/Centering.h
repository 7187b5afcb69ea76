#pragma once

#include <algorithm>

#include "platform/display/DisplayObject.h"

namespace quorin {

/// Half of a margin, in whole units so that pictures and texts stay sharp: 5 gives 2, and -3 gives -2.
inline int halved(double length) {
    return toInt(length) >> 1;
}

/// Centres a display whose origin is its top-left corner in a box of its parent's space.
inline void centerIn(DisplayObject& display, const Rect& box) {
    display.setPosition(box.x + halved(box.width - display.width()),
                        box.y + halved(box.height - display.height()));
}

/// Scales a background, in proportion, until it just covers a box of that size.
inline void scaleToCover(DisplayObject& display, double width, double height) {
    display.setScale(1);
    display.setScale(std::max(width / display.width(), height / display.height()));
}

}  // namespace quorin
