#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to equipping a partner.
class EquipZHSYD : public EventDispatcher {
public:
    void construct();
};

}  // namespace quorin
