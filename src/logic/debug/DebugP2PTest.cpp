#include "logic/debug/DebugP2PTest.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<DebugP2PTest> DebugP2PTest::instance;

Ref<DebugP2PTest> DebugP2PTest::getInstance() {
    if (!instance) instance = make<DebugP2PTest>();
    return instance;
}

void DebugP2PTest::construct() {
    notBuilt("DebugP2PTest::construct");
}

}  // namespace quorin
