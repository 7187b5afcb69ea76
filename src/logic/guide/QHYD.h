#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to enhancement.
class QHYD : public EventDispatcher {
public:
    static Ref<QHYD> instance;
    static Ref<QHYD> getInstance();

    Value show();
};

}  // namespace quorin
