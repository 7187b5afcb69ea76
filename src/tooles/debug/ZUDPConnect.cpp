#include "tooles/debug/ZUDPConnect.h"

#include "runtime/Guard.h"

namespace quorin {

bool ZUDPConnect::acceptsPeer(std::string_view) const {
    notBuilt("ZUDPConnect::acceptsPeer");
    return false;
}

void ZUDPConnect::sendToClientByName(const Value&, const MaybeText&) {
    notBuilt("ZUDPConnect::sendToClientByName");
}

}  // namespace quorin
