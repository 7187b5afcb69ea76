#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to the world map.
class MAPYD : public EventDispatcher {
public:
    void construct();
};

}  // namespace quorin
