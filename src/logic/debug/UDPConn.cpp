#include "logic/debug/UDPConn.h"

#include "runtime/Guard.h"

namespace quorin {

Ref<UDPConn> UDPConn::instance;

Ref<UDPConn> UDPConn::getInstance() {
    if (!instance) instance = make<UDPConn>();
    return instance;
}

void UDPConn::construct() {
    notBuilt("UDPConn::construct");
}

}  // namespace quorin
