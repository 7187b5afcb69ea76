#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The log as a window on the device itself.
class DebugWindow : public Object {
public:
    static Ref<DebugWindow> instance;
    static Ref<DebugWindow> getInstance();

    void show();
    /// Refreshes a shown window, at most once in `delay` ms.
    void flush(double delay = 100);
};

}  // namespace quorin
