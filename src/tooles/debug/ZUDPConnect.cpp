#include "tooles/debug/ZUDPConnect.h"

#include "runtime/Guard.h"

namespace quorin {

std::string ZUDPConnect::groupAddress(int num) {
    if (num == 0) return "239.254.254.2:30304";
    if (num == 1) return "239.252.252.1:20000";
    return "[ff03::ffff]:44444";
}

void ZUDPConnect::construct(const Function& statusListener, const MaybeText& deviceName,
                            std::string_view groupName, bool groupMode, const MaybeText& sid) {
    if (statusListener) listeners_.add(statusListener);
    name_ = deviceName.value_or("");
    groupName_ = groupName;
    groupMode_ = groupMode;
    sid_ = sid;
}

void ZUDPConnect::dispose() {
    EventDispatcher::dispose();
}

int ZUDPConnect::start() {
    notBuilt("ZUDPConnect::start");
    return 0;
}

void ZUDPConnect::reconnect() {
    notBuilt("ZUDPConnect::reconnect");
}

void ZUDPConnect::close() {}

int ZUDPConnect::reconnUdpNum(int) {
    notBuilt("ZUDPConnect::reconnUdpNum");
    return 0;
}

void ZUDPConnect::idName(const MaybeText& name) {
    if (!name || *name == name_) return;
    name_ = *name;
}

MaybeText ZUDPConnect::getNearID() const {
    return {};
}

MaybeText ZUDPConnect::nameToId(std::string_view) const {
    return {};
}

bool ZUDPConnect::acceptsPeer(std::string_view) const {
    notBuilt("ZUDPConnect::acceptsPeer");
    return false;
}

MaybeText ZUDPConnect::sendToClientByName(const Value&, const MaybeText&) {
    notBuilt("ZUDPConnect::sendToClientByName");
    return {};
}

void ZUDPConnect::sendToClient(const Value&, std::string_view) {
    notBuilt("ZUDPConnect::sendToClient");
}

void ZUDPConnect::addReceDataListener(const Function& f) {
    filters_.push_back(f);
}

void ZUDPConnect::removeReceDataListaner(const Function&) {}

void ZUDPConnect::receHandle(const Value&, bool) {
    notBuilt("ZUDPConnect::receHandle");
}

void ZUDPConnect::statusHandle(std::string_view, const Value&) {}
void ZUDPConnect::notifyListeners(std::string_view, const Value&) {}
void ZUDPConnect::updateUser(const Value&) {}
void ZUDPConnect::removeDisconnected(const Value&) {}
Value ZUDPConnect::ownRecord(std::string_view) const {
    return {};
}
void ZUDPConnect::answerLocalUser(const Value&) {}
void ZUDPConnect::networkChanged() {}

}  // namespace quorin
