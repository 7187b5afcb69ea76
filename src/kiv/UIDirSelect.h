#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The choice between the control modes of the on-screen pad.
class UIDirSelect : public EventDispatcher {
public:
    static Ref<UIDirSelect> instance;
    static Ref<UIDirSelect> getInstance();

    Value show();
};

}  // namespace quorin
