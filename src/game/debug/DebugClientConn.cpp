#include "game/debug/DebugClientConn.h"

#include "platform/net/Tcp.h"
#include "runtime/Guard.h"

namespace quorin {

Ref<DebugClientConn> DebugClientConn::instance;

Ref<DebugClientConn> DebugClientConn::getInstance() {
    if (!instance) instance = make<DebugClientConn>();
    return instance;
}

void DebugClientConn::construct() {}

DebugClientConn::~DebugClientConn() = default;

void DebugClientConn::start(std::string_view) {
    notBuilt("DebugClientConn::start");
}

void DebugClientConn::send(const Value&, bool) {
    notBuilt("DebugClientConn::send");
}

void DebugClientConn::restart() {
    notBuilt("DebugClientConn::restart");
}

void DebugClientConn::checkRestart() {
    notBuilt("DebugClientConn::checkRestart");
}

bool DebugClientConn::connected() const {
    return false;
}

}  // namespace quorin
