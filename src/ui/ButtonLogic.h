#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Makes push buttons, check boxes and radio groups of displays, going by their instance names.
class ButtonLogic {
public:
    static void formatButtonLogic(const Ref<DisplayObject>& d);
};

}  // namespace quorin
