#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The advice popup after a death (yd, yindao: "guide").
class UIDieYD : public EventDispatcher {
public:
    static Ref<UIDieYD> instance;
    static Ref<UIDieYD> getInstance();

    Value show();
};

}  // namespace quorin
