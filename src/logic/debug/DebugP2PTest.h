#pragma once

#include "runtime/Object.h"

namespace quorin {

/// Lets two devices mirror each other's play.
class DebugP2PTest : public Object {
public:
    static Ref<DebugP2PTest> instance;
    static Ref<DebugP2PTest> getInstance();

    void construct();
};

}  // namespace quorin
