#pragma once

#include <string>
#include <string_view>

#include "runtime/Object.h"
#include "tooles/debug/DebugFrames.h"

namespace quorin {

class TcpSocket;

/// The device's end of a TCP debug link: it connects to a debug server, a desktop tool or another game, and
/// feeds what arrives into the console's link. It remembers the server across a restart that the console
/// orders.
class DebugClientConn : public Object {
public:
    static Ref<DebugClientConn> instance;
    static Ref<DebugClientConn> getInstance();

    /// The end of a frame's length line.
    static constexpr std::string_view endstr = "\n";

    void construct();
    ~DebugClientConn() override;

    /// Connects to "host:port", in place of any server before.
    void start(std::string_view path);
    /// Sends a record or bytes as one frame; with `udp`, over the datagram link when the server's address is
    /// known.
    void send(const Value& recordOrBytes, bool udp = false);
    /// Keeps the address of the server for the next start.
    void restart();
    /// Takes up a link that was open before the application was restarted.
    void checkRestart();

    bool connected() const;
    /// A time and a random number, fixed at creation.
    std::string id;
    /// "host:port" of the last server started.
    std::string path;
    /// The server's address on the network, and its datagram port (0 when it did not say), from its "ip"
    /// record.
    MaybeText serverIP;
    int serverUdpPort = 0;

private:
    void dataHandle(std::string_view bytes);
    void frameHandle(std::string_view payload);

    Ref<TcpSocket> socket_;
    FrameReader reader_{debuglink::maxFrame()};
};

}  // namespace quorin
