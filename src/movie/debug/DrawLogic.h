#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Recognises the gestures that open the developer tools.
class DrawLogic : public Object {
public:
    static Ref<DrawLogic> instance;
    static Ref<DrawLogic> getInstance();

    void start();
    /// Shows the developer's box for a server address or a command.
    void serverdebug();
};

}  // namespace quorin
