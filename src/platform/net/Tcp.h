#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/Event.h"

namespace quorin {

/// One end of a TCP connection. While open it keeps itself alive. Events come on the game thread, never from
/// inside a call.
class TcpSocket : public EventDispatcher {
public:
    static constexpr Key CONNECT = "connect";
    /// The datum is the `Bytes` that have arrived, which can be any piece of what was sent.
    static constexpr Key DATA = "socketData";
    /// The peer closed the connection, or it broke. `close` does not raise it.
    static constexpr Key CLOSE = "close";
    /// No connection came about. The datum is the reason.
    static constexpr Key IO_ERROR = "ioError";

    /// Closes the previous connection first; the listeners stay. Throws for a number that is no port.
    void connect(const std::string& host, int port);
    /// Connects to a server of this machine listening at a socket file.
    void connectLocal(const std::string& path);
    /// Whether a server of this machine listens at that socket file now. Blocks only briefly.
    static bool localServerAnswers(const std::string& path);
    /// Queues the bytes. Throws when not connected.
    void send(std::string_view bytes);
    /// What is still queued is dropped.
    void close();
    void dispose() override;

    bool connected() const;
    /// These two still tell the peer after the connection has closed; a peer on this machine's socket file
    /// has an empty address and the port 0.
    const std::string& remoteAddress() const { return remoteAddress_; }
    int remotePort() const { return remotePort_; }

private:
    friend class TcpServer;
    struct Link;

    std::shared_ptr<Link> link_;
    std::string remoteAddress_;
    int remotePort_ = 0;
};

/// Accepts TCP connections. While it listens it keeps itself alive.
class TcpServer : public EventDispatcher {
public:
    /// The datum is the connected `TcpSocket`. Its data come only after the listeners have run.
    static constexpr Key CONNECT = "connect";

    /// Port 0 takes a free one. Throws when the port cannot be had.
    void listen(int port, const std::string& address = "0.0.0.0");
    /// Listens at a socket file, in a folder that is made, or kept, closed to other users. Throws when
    /// another server answers there already.
    void listenLocal(const std::string& path);
    /// The accepted connections stay open.
    void close();
    void dispose() override;

    bool listening() const { return listener_ != nullptr; }
    /// 0 while not listening.
    int localPort() const;

private:
    struct Listener;

    void acceptNext();

    std::shared_ptr<Listener> listener_;
};

}  // namespace quorin
