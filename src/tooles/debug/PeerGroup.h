#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Event.h"
#include "tooles/debug/DebugFrames.h"

namespace quorin {

class TcpServer;
class TcpSocket;
class UdpSocket;

/// A group of peers on one network without a server: each member announces itself to a multicast address
/// every second, and takes records sent to it over TCP, since a record can exceed a datagram. A member that
/// has not been heard for a while has left.
class PeerGroup : public Object {
public:
    static constexpr double kBeaconMs = 1000;
    static constexpr double kSilenceMs = 5000;

    /// `status` takes (a kind of `ZUDPConnect`, the peer id or record).
    void construct(std::string_view groupName, std::string_view address, const Function& status);
    ~PeerGroup() override;
    void dispose() override;

    /// Connects and joins; the status hears of both. Throws when the machine has no multicast route.
    void start();
    void close();

    bool joined() const { return joined_; }
    const std::string& peerId() const { return peerId_; }
    /// Sends a record to a member by its id; gives "sent", or null for a member that is not known.
    MaybeText send(const Value& record, std::string_view peerId);

    /// Takes one datagram that arrived from `address`: the announcement of a member that holds the token.
    void datagramHandle(std::string_view datagram, const std::string& address);

private:
    struct Member {
        std::string address;
        int port = 0;
        double heard = 0;
    };
    struct Connection {
        Ref<TcpSocket> socket;
        /// Shared, so that a record whose handling closes the group does not free the reader under itself.
        std::shared_ptr<FrameReader> reader = std::make_shared<FrameReader>(debuglink::maxFrame());
    };

    void tick();
    void beaconHandle(const Value& beacon, const std::string& address);
    void accepted(const Ref<TcpSocket>& peer);
    void dataHandle(Object* key, std::string_view bytes);
    void dropConnection(Object* key);
    Ref<TcpSocket> outgoing(const std::string& peerId);

    std::string groupName_;
    std::string address_;
    int port_ = 0;
    Function status_;
    std::string peerId_;
    bool joined_ = false;
    Ref<UdpSocket> beacons_;
    Ref<TcpServer> server_;
    std::map<std::string, Member> members_;
    std::map<Object*, Connection> incoming_;
    std::map<std::string, Ref<TcpSocket>> outgoing_;
    std::map<std::string, std::vector<std::string>> queued_;
    int timer_ = 0;
};

}  // namespace quorin
