#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The developer link over UDP.
class UDPConn : public Object {
public:
    static Ref<UDPConn> instance;
    static Ref<UDPConn> getInstance();

    void construct();
};

}  // namespace quorin
