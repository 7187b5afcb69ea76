#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The settings screen.
class UISetup : public EventDispatcher {
public:
    static Ref<UISetup> instance;
    static Ref<UISetup> getInstance();

    Value show();
};

}  // namespace quorin
