#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Object.h"
#include "tooles/debug/DebugFrames.h"

namespace quorin {

class TcpServer;
class TcpSocket;

/// The game's own TCP debug server, which other devices of the network connect to. What they send goes into
/// the console's link.
class ServerConn : public Object {
public:
    static Ref<ServerConn> instance;
    static Ref<ServerConn> getInstance();

    void construct();
    ~ServerConn() override;

    /// This device's preferred IPv4 address on the network, or null.
    static MaybeText getIP();

    /// Opens the server once, and gives "address:port".
    std::string start();
    /// A record in AMF3, or bytes as they are, as one frame to a client; with `udp` over the datagram link.
    void sendObjToClient(const Ref<TcpSocket>& socket, const Value& recordOrBytes, bool udp = false);
    void sendObjToAllClient(const Value& recordOrBytes, const Ref<TcpSocket>& besides = {}, bool udp = false);

    /// Whether a client of this server connects from that address.
    bool hasClientAt(std::string_view address) const;
    int clientCount() const { return static_cast<int>(clients_.size()); }

    /// A time and a random number, fixed at creation: this device's name on the others.
    std::string id;
    std::string ip;
    int point = 0;

private:
    struct Client {
        Ref<TcpSocket> socket;
        /// Shared, so that a frame whose handling drops the client does not free the reader under itself.
        std::shared_ptr<FrameReader> reader = std::make_shared<FrameReader>(debuglink::maxFrame());
        /// It has shown the token.
        bool trusted = false;
        /// Its datagram port, once it has told it; 0 for the port of this device's own link.
        int udpPort = 0;
    };

    void accepted(const Ref<TcpSocket>& socket);
    void dataHandle(Object* key, std::string_view bytes);
    void frameHandle(Object* key, std::string_view payload);
    void drop(Object* key);
    void sendBytes(const Ref<TcpSocket>& socket, const std::string& payload, bool udp, int udpPort);
    int udpPortOf(const Ref<TcpSocket>& socket) const;

    Ref<TcpServer> server_;
    std::map<Object*, Client> clients_;
    /// `clientID` of the records to the socket that sent them.
    std::map<std::string, Ref<TcpSocket>> clientIDs_;
};

}  // namespace quorin
