#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Makes push buttons, check boxes and radio groups of displays, going by their instance names.
class ButtonLogic {
public:
    /// Forgets the scales and display states that it remembered for buttons.
    static void init();
    static void formatButtonLogic(const Ref<DisplayObject>& d);
};

}  // namespace quorin
