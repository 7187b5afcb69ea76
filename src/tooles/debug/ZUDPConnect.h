#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"
#include "tooles/ListenerList.h"

namespace quorin {

class PeerGroup;
class ZLocalConnect;

/// A serverless link between games and developer tools on one network: a peer group found by multicast, a
/// table of the peers' names, and sending to a peer by name over whichever carrier knows it. What the other
/// carriers receive is fed in here, so that listeners see one stream of messages.
class ZUDPConnect : public EventDispatcher {
public:
    /// The applications that may use the same-machine link, and this one's id.
    static inline std::vector<std::string> allowArr;
    static inline std::string appId;
    /// (name, record): reaches a peer marked "zclient", a client of the game's own TCP server.
    static inline Function serverSend;

    /// Raised whenever the user table changes.
    static constexpr Key EVENT_MODIFY_USER = "eventModifyUser";

    /// The kinds of status that listeners hear, with the record or peer id that goes with each.
    static constexpr std::string_view kConnectSuccess = "connectSuccess";
    static constexpr std::string_view kGroupJoined = "groupJoined";
    static constexpr std::string_view kNeighborConnect = "neighborConnect";
    static constexpr std::string_view kNeighborDisconnect = "neighborDisconnect";
    static constexpr std::string_view kPostingReceived = "posting";
    /// A record that was addressed to this device.
    static constexpr std::string_view kMessageForThisPeer = "message";
    static constexpr std::string_view kNetworkChange = "networkChange";

    /// The multicast choice kept in the store "udpNum".
    static int storedUdpNum();
    /// The three multicast addresses that `num` of the store "udpNum" chooses among.
    static std::string groupAddress(int num);

    /// Connects nothing yet; the same-machine link comes up at once when `allowArr` is set.
    void construct(const Function& statusListener = {}, const MaybeText& deviceName = {},
                   std::string_view groupName = "quorinGameGroup", bool groupMode = true,
                   const MaybeText& sid = {});
    ~ZUDPConnect() override;
    void dispose() override;

    // ---- Connecting

    /// Reads the multicast choice, reconnects and gives the choice.
    int start();
    void reconnect();
    void close();
    /// Steps the multicast choice 0, 1, 2, 0 (with -1) or sets it, and reconnects when it changed.
    int reconnUdpNum(int to = -1);

    // ---- Names

    /// This device's name among its peers; empty until it has one.
    const std::string& name() const { return name_; }
    /// Renames this device and announces the new name to every peer.
    void idName(const MaybeText& name);
    const std::string& groupName() const { return groupName_; }

    /// The own peer id; null while unconnected.
    MaybeText getNearID() const;
    /// The peer ids of the neighbours met in the group.
    const std::vector<std::string>& getClients() const { return udpClients_; }
    /// User name to {appId, pid, sid, un, imei}; null before the first entry.
    Value getUserObj() const { return userNameObj_; }
    MaybeText nameToId(std::string_view name) const;

    // ---- Sending

    /// Sends to a peer by name over the carrier that knows it; with no name, feeds the record back to the
    /// own listeners. Gives the group's answer, or null.
    MaybeText sendToClientByName(const Value& record, const MaybeText& peerName);
    void sendToClient(const Value& record, std::string_view peerId);

    // ---- Receiving

    /// A listener takes (the kind of status, its record or peer id).
    void addListenerFun(const Function& f) { listeners_.add(f); }
    void removeListenerFun(const Function& f) { listeners_.remove(f); }
    /// A filter takes a received record and gives true when it has consumed it.
    void addReceDataListener(const Function& f);
    void removeReceDataListaner(const Function& f);
    /// Every received record passes here; the other carriers feed theirs with `local` true.
    void receHandle(const Value& record, bool local = false);

private:
    void joinGroup();
    void statusHandle(std::string_view kind, const Value& datum);
    void notifyListeners(std::string_view kind, const Value& datum);
    void updateUser(const Value& record);
    void removeDisconnected(const Value& record);
    Value ownRecord(std::string_view type) const;
    void answerLocalUser(const Value& record);
    void networkChanged();

    std::string name_;
    std::string groupName_;
    MaybeText sid_;
    bool groupMode_ = true;
    Ref<PeerGroup> group_;
    Ref<ZLocalConnect> local_;
    std::vector<std::string> udpClients_;
    Value userNameObj_;
    Value lastPosting_;
    int reconnectTimer_ = 0;
    ListenerList listeners_{"udpListenerErr:"};
    std::vector<Function> filters_;
};

}  // namespace quorin
