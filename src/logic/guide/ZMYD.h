#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The guide to recruitment.
class ZMYD : public EventDispatcher {
public:
    static Ref<ZMYD> instance;
    static Ref<ZMYD> getInstance();

    Value show();
};

}  // namespace quorin
