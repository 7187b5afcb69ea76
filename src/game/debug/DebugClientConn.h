#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The device's end of the developer console's TCP link.
class DebugClientConn : public Object {
public:
    static Ref<DebugClientConn> instance;
    static Ref<DebugClientConn> getInstance();

    /// Takes up a link that was open before the application was restarted.
    void checkRestart();
};

}  // namespace quorin
