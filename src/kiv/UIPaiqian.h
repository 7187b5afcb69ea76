#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The dispatch screen (paiqian, "dispatch"), which sends partners out on errands.
class UIPaiqian : public EventDispatcher {
public:
    static Ref<UIPaiqian> instance;
    static Ref<UIPaiqian> getInstance();

    Value show();
};

}  // namespace quorin
