#include "game/debug/DebugClientConn.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<DebugClientConn> DebugClientConn::instance;

Ref<DebugClientConn> DebugClientConn::getInstance() {
    if (!instance) instance = make<DebugClientConn>();
    return instance;
}

void DebugClientConn::checkRestart() {
    notBuilt("DebugClientConn::checkRestart");
}

}  // namespace quorin
