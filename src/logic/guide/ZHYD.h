#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to the fight's item wheel.
class ZHYD : public EventDispatcher {
public:
    void construct();
};

}  // namespace quorin
