#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The sell screen.
class UISell : public EventDispatcher {
public:
    static Ref<UISell> instance;
    static Ref<UISell> getInstance();

    Value show();
};

}  // namespace quorin
