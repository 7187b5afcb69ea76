#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The screen that follows the hero's death.
class DieUI : public Object {
public:
    static inline Ref<DieUI> instance;
    bool isShow = false;
};

}  // namespace quorin
