#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Scrolls one piece of a scene without end, horizontally or vertically, with two copies that take turns.
class LoopHV : public Object {
public:
    void construct(const Ref<DisplayObject>& d, bool isLoopH = false);
};

}  // namespace quorin
