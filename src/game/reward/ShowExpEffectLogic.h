#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Experience that flies from a display as numbers.
class ShowExpEffectLogic : public Object {
public:
    static void show(const Ref<DisplayObject>& d, int exp);
};

}  // namespace quorin
