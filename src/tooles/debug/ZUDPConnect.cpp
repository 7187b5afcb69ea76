/*
 * Joins the multicast PeerGroup and the same-machine ZLocalConnect into one stream of status calls
 * and one user table, userNameObj_, keyed by name. Group events enter through statusHandle, local
 * records through receHandle, where records pass the filters and may update the table. Sending by
 * name looks up the entry, whose appId or pid decides the carrier. construct comes first, then
 * start or reconnect, which drops the old group before joining again. The table outlives a
 * reconnect, while udpClients_ is emptied.
 */
#include "tooles/debug/ZUDPConnect.h"

#include "game/debug/DebugClientConn.h"
#include "platform/storage/LocalStore.h"
#include "platform/storage/Settings.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "tooles/debug/PeerGroup.h"
#include "tooles/debug/ZLocalConnect.h"

namespace quorin {
namespace {

constexpr double kReconnectDelayMs = 5000;
constexpr std::string_view kZClient = "zclient";
constexpr std::string_view kZServer = "zserver";

bool isUserRecord(const Value& record) {
    const Value type = record["type"];
    return type == "userName" || type == "getLocalUserName";
}

}  // namespace

int ZUDPConnect::storedUdpNum() {
    return LocalStore::open("udpNum")->get("num").intOr(0);
}

// Any number other than 0 and 1 gives the third address, so a stored value out of range still
// yields a group.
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
    // The link is built from allowArr and appId as they stand now, so both must be set before this
    // call.
    if (!allowArr.empty()) {
        local_ = make<ZLocalConnect>(
            allowArr, Function([this](const Value& record, bool local) { receHandle(record, local); }),
            MaybeText(appId));
    }
}

ZUDPConnect::~ZUDPConnect() = default;

void ZUDPConnect::dispose() {
    close();
    EventDispatcher::dispose();
}

int ZUDPConnect::start() {
    const int num = storedUdpNum();
    reconnect();
    return num;
}

void ZUDPConnect::reconnect() {
    close();
    // Without a token no peer of the network is heard, so the group would serve nobody.
    if (Settings::current().debug.token.empty()) {
        trace("没有设置调试口令, 不加入局域网组");
    } else {
        joinGroup();
    }
    if (!local_) return;
    guardQuietly([&] {
        // The record carries no pid, so a receiver running this class files the sender under its
        // appId, then replies through answerLocalUser.
        local_->sendToClients(Value::record(
            {{"type", "getLocalUserName"}, {"userName", name_.empty() ? appId : name_}, {"appId", appId}}));
    });
}

void ZUDPConnect::joinGroup() {
    guardQuietly([&] {
        const int num = storedUdpNum();
        group_ = make<PeerGroup>(
            groupName_, groupAddress(num),
            Function([this](const Value& kind, const Value& datum) { statusHandle(kind.view(), datum); }));
        trace("当前连接:" + groupAddress(num));
        // Started after group_ is set, because the status callback reads group_ through getNearID
        // and sendToClient.
        group_->start();
    });
}

void ZUDPConnect::close() {
    // Cancels a delayed reconnect, so that none fires after an explicit close.
    Timer::clear(reconnectTimer_);
    reconnectTimer_ = 0;
    if (group_) group_->dispose();
    group_ = nullptr;
    udpClients_.clear();
}

int ZUDPConnect::reconnUdpNum(int to) {
    const int stored = storedUdpNum();
    int next = to;
    if (to == -1) {
        // A stored 0 gives 1, 1 gives 2 and 2 gives 0; a stored 5 stays 5, yet the reconnect below
        // still runs.
        next = stored >= 0 && stored <= 1 ? stored + 1 : stored == 2 ? 0 : stored;
    } else if (to == stored) {
        return stored;
    }
    const auto store = LocalStore::open("udpNum");
    store->set("num", next);
    guard("udpNumErr:", [&] { store->flush(); });
    reconnect();
    return next;
}

void ZUDPConnect::idName(const MaybeText& name) {
    if (!name || *name == name_) return;
    name_ = *name;
    const Value record = ownRecord("userName");
    for (auto peer = udpClients_.rbegin(); peer != udpClients_.rend(); ++peer) sendToClient(record, *peer);
    if (!local_) return;
    // The appId goes on a copy, so the record already passed to the group stays without one.
    const Value withApp = record.shallowCopy();
    withApp.set("appId", appId);
    local_->sendToClients(withApp);
}

MaybeText ZUDPConnect::getNearID() const {
    if (!group_ || !group_->joined()) return {};
    return group_->peerId();
}

MaybeText ZUDPConnect::nameToId(std::string_view name) const {
    if (userNameObj_.isAbsent()) return {};
    const std::string key(name);
    const Value entry = userNameObj_[key];
    if (!entry.isRecord()) return {};
    return entry["pid"].maybeText();
}

Value ZUDPConnect::ownRecord(std::string_view type) const {
    const auto cookie = LocalStore::open("quorin_cookie");
    return Value::record({{"type", type},
                          {"userName", name_},
                          {"sid", sid_},
                          {"pid", getNearID()},
                          {"imei", cookie->get("imei")},
                          {"un", cookie->get("un")}});
}

// Picks the carrier from the entry: "zclient" goes to serverSend, "zserver" to DebugClientConn,
// another appId to the local link, and an entry without appId to the group by pid. An appId thus
// outranks a pid, and an unknown name sends nothing.
MaybeText ZUDPConnect::sendToClientByName(const Value& record, const MaybeText& peerName) {
    if (!peerName) {
        receHandle(record, true);
        return {};
    }
    if (userNameObj_.isAbsent()) return {};
    const Value entry = userNameObj_[*peerName];
    if (!entry.isRecord()) return {};

    const Value peerApp = entry["appId"];
    if (peerApp == kZClient) {
        if (serverSend) serverSend(*peerName, record);
        return {};
    }
    if (peerApp == kZServer) {
        DebugClientConn::getInstance()->send(record);
        return {};
    }
    if (peerApp.isPresent()) {
        if (local_) local_->sendToClients(record, peerApp.str());
        return {};
    }
    if (!group_) return {};
    return group_->send(record, entry["pid"].str());
}

// The table is keyed by user name, so the lookup matches when peerId is a name, and a "zclient"
// entry goes to serverSend. Otherwise peerId is taken as a group peer id.
void ZUDPConnect::sendToClient(const Value& record, std::string_view peerId) {
    if (userNameObj_.isPresent()) {
        const std::string key(peerId);
        const Value entry = userNameObj_[key];
        if (entry.isRecord() && entry["appId"] == kZClient) {
            if (serverSend) serverSend(key, record);
            return;
        }
    }
    if (group_) group_->send(record, peerId);
}

void ZUDPConnect::addReceDataListener(const Function& f) {
    for (const Function& filter : filters_) {
        if (filter == f) return;
    }
    filters_.push_back(f);
}

void ZUDPConnect::removeReceDataListaner(const Function& f) {
    std::erase(filters_, f);
}

void ZUDPConnect::receHandle(const Value& record, bool local) {
    // Walks a copy, so a filter may add or remove filters while it runs; the change takes effect
    // with the next record. The filter added last runs first.
    const std::vector<Function> filters = filters_;
    for (auto filter = filters.rbegin(); filter != filters.rend(); ++filter) {
        bool consumed = false;
        guardQuietly([&] { consumed = (*filter)(record).truthy(); });
        if (consumed) return;
    }
    if (record.isRecord() && isUserRecord(record)) guardQuietly([&] { updateUser(record); });
    // Group records stop here because statusHandle notifies the listeners itself after this call;
    // notifying here too would deliver them twice.
    if (!local) return;

    if (record.opt("type") == "disconnect") {
        removeDisconnected(record);
        notifyListeners(kNeighborDisconnect, record);
    } else {
        notifyListeners(kMessageForThisPeer, record);
    }
}

// Files a peer under its current name and drops entries that share its pid or appId, so a rename
// replaces the old name. Say Ann has appId "tool" and pid "p1": a group record for Bob with pid
// "p1" and no appId removes Ann and stores Bob with "tool", so sending to Bob still uses the local
// link. A record with neither id is ignored.
void ZUDPConnect::updateUser(const Value& record) {
    const Value pid = record["pid"];
    Value peerApp = record["appId"];
    if (pid.isAbsent() && peerApp.isAbsent()) return;

    if (userNameObj_.isAbsent()) userNameObj_ = Value::record();
    Value keptApp;
    std::vector<std::string> replaced;
    for (const auto& [userName, entry] : userNameObj_.entries()) {
        const bool samePid = pid.isPresent() && entry["pid"] == pid;
        const bool sameApp = peerApp.isPresent() && entry["appId"] == peerApp;
        if (!samePid && !sameApp) continue;
        replaced.push_back(userName.str());
        if (keptApp.isAbsent()) keptApp = entry["appId"];
    }
    // Removed after the loop, so the table does not change while it is walked.
    for (const std::string& userName : replaced) userNameObj_.remove(userName);
    // A peer first met on this machine keeps that carrier when the group hears from it again.
    if (peerApp.isAbsent()) peerApp = keptApp;

    const std::string userName = record["userName"].str();
    userNameObj_.set(userName, Value::record({{"appId", peerApp},
                                              {"pid", pid},
                                              {"sid", record["sid"]},
                                              {"un", record["un"]},
                                              {"imei", record["imei"]}}));
    dispatchEvent(make<Event>(EVENT_MODIFY_USER));
    if (record["type"] == "getLocalUserName") answerLocalUser(record);
}

void ZUDPConnect::answerLocalUser(const Value& record) {
    const std::string asker = record["appId"].str();
    // A "zserver" asker is answered even while this device has no name; other askers need both a
    // name and the local link.
    const bool toServer = asker == kZServer;
    if (!toServer && (name_.empty() || !local_)) return;

    // The answer has the type "userName", which asks for nothing back, so two applications do not
    // answer each other endlessly.
    const Value own = ownRecord("userName");
    own.set("appId", appId);
    if (toServer) {
        DebugClientConn::getInstance()->send(own);
    } else {
        local_->sendToClients(own, asker);
    }
}

void ZUDPConnect::removeDisconnected(const Value& record) {
    const Value domain = record["domain"];
    trace("断开连接了:" + (domain.isPresent() ? domain.str() : record["name"].str()));
    if (userNameObj_.isAbsent()) return;

    MaybeText gone;
    // ZLocalConnect reports a silent application by its appId as the domain, so entries are
    // searched for it. Without a domain, the record's name is itself the table key.
    if (domain.isPresent()) {
        for (const auto& [userName, entry] : userNameObj_.entries()) {
            if (entry["appId"] != domain) continue;
            gone = userName.str();
            break;
        }
    } else if (const std::string name = record["name"].str(); userNameObj_.has(name)) {
        gone = name;
    }
    if (!gone) return;
    userNameObj_.remove(*gone);
    dispatchEvent(make<Event>(EVENT_MODIFY_USER));
}

void ZUDPConnect::statusHandle(std::string_view kind, const Value& datum) {
    if (kind == kNeighborConnect) {
        const std::string peer = datum.str();
        // The own id and peers already listed are skipped, so a repeated connect event neither
        // lists nor greets a neighbour twice.
        if (peer != getNearID() &&
            std::find(udpClients_.begin(), udpClients_.end(), peer) == udpClients_.end()) {
            udpClients_.push_back(peer);
            if (!name_.empty()) sendToClient(ownRecord("userName"), peer);
        }
    } else if (kind == kPostingReceived) {
        lastPosting_ = datum;
    } else if (kind == kNeighborDisconnect) {
        const std::string peer = datum.str();
        std::erase(udpClients_, peer);
        if (userNameObj_.isPresent()) {
            for (const auto& [userName, entry] : userNameObj_.entries()) {
                if (entry["pid"] != peer) continue;
                userNameObj_.remove(userName.str());
                dispatchEvent(make<Event>(EVENT_MODIFY_USER));
                break;
            }
        }
    } else if (kind == kMessageForThisPeer) {
        receHandle(datum, false);
    } else if (kind == kNetworkChange) {
        networkChanged();
    }
    // Runs for every kind, known or not, after the state above is updated, so a listener that
    // calls getClients sees the change.
    notifyListeners(kind, datum);
}

void ZUDPConnect::notifyListeners(std::string_view kind, const Value& datum) {
    listeners_.notify({Value(kind), datum});
}

// Each change restarts the delay: with 5000 ms, changes at 0 s and 3 s lead to one reconnect, at 8
// s.
void ZUDPConnect::networkChanged() {
    Timer::clear(reconnectTimer_);
    reconnectTimer_ = Timer::setTimeout([this] { reconnect(); }, kReconnectDelayMs);
}

}  // namespace quorin
