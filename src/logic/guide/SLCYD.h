#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to the ten-draw.
class SLCYD : public EventDispatcher {
public:
    static Ref<SLCYD> instance;
    static Ref<SLCYD> getInstance();

    Value show();
};

}  // namespace quorin
