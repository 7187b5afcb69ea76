#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to using an item on a partner.
class UseZHSYD : public EventDispatcher {
public:
    void construct();
};

}  // namespace quorin
