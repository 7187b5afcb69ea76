#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The host's stage of the two-device test: a hero with his weapon on the guard's hall, driven by this
/// device, and then the debug server that a second device joins.
class TestP2PConn : public Object {
public:
    void construct();
    void build();
};

}  // namespace quorin
