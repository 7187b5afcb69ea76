#include "platform/net/Tcp.h"

#include <array>
#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "platform/net/SocketLoop.h"
#include "platform/time/EventLoop.h"

namespace quorin {
namespace {

using asio::ip::tcp;

constexpr size_t kReadSize = 64 * 1024;
/// A peer that falls this far behind has stopped reading.
constexpr size_t kLargestBacklog = 256 * 1024 * 1024;
/// Accepting fails at once, again and again, while the process is out of descriptors.
constexpr std::chrono::milliseconds kAcceptRetryDelay(100);

}  // namespace

/// One connection. Its handlers outlive a close or a new `connect`, and then find no owner.
struct TcpSocket::Link : std::enable_shared_from_this<Link> {
    Link(TcpSocket* owner, tcp::socket socket) : owner(owner), socket(std::move(socket)) {}

    /// A completion handler that runs `step` unless the link has been closed, or fails.
    template <class Step>
    auto then(Step step) {
        return [self = shared_from_this(), step](const std::error_code& error, const auto& result) {
            if (!self->owner) return;
            if (error) return self->end(error);
            step(result);
        };
    }

    void connect(const std::string& host, uint16_t port) {
        pending = PendingIo::begin();
        resolver.async_resolve(host, std::to_string(port), then([this](const auto& endpoints) {
                                   asio::async_connect(socket, endpoints, then([this](const auto& peer) {
                                                           begin(peer);
                                                           SocketLoop::raise(*owner, CONNECT);
                                                       }));
                               }));
    }

    void begin(const tcp::endpoint& peer) {
        pending.end();
        isConnected = true;
        owner->remoteAddress_ = peer.address().to_string();
        owner->remotePort_ = peer.port();
        std::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        readNext();
    }

    void readNext() {
        socket.async_read_some(asio::buffer(incoming), then([this](size_t count) {
                                   const auto bytes = make<Bytes>(std::string(incoming.data(), count));
                                   readNext();
                                   SocketLoop::raise(*owner, DATA, bytes);
                               }));
    }

    void writeNext() {
        if (sent == sending.size()) {
            sending = std::exchange(queued, {});
            sent = 0;
        }
        if (sending.empty()) return pending.end();

        if (!pending) pending = PendingIo::begin();
        socket.async_write_some(asio::buffer(sending) + sent, then([this](size_t count) {
                                    sent += count;
                                    writeNext();
                                }));
    }

    void end(const std::error_code& error) {
        const Ref<TcpSocket> closed = owner;
        closed->close();
        SocketLoop::raise(*closed, isConnected ? CLOSE : IO_ERROR, error.message());
    }

    Ref<TcpSocket> owner;
    tcp::socket socket;
    tcp::resolver resolver{SocketLoop::context()};
    bool isConnected = false;
    /// Held while connecting and while bytes wait to leave. Nobody knows when a peer will speak.
    PendingIo pending;
    std::array<char, kReadSize> incoming;
    /// The socket reads from `sending` while a write is under way, so new bytes wait in `queued`.
    std::string sending;
    size_t sent = 0;
    std::string queued;
};

void TcpSocket::connect(const std::string& host, int port) {
    const uint16_t checkedPort = SocketLoop::checkPort(port);
    close();
    link_ = std::make_shared<Link>(this, tcp::socket(SocketLoop::context()));
    link_->connect(host, checkedPort);
}

void TcpSocket::send(std::string_view bytes) {
    if (!connected()) fail("the socket is not connected");
    if (link_->queued.size() > kLargestBacklog) fail("the peer has stopped reading");
    link_->queued += bytes;
    if (link_->sending.empty()) link_->writeNext();
}

void TcpSocket::close() {
    const auto link = std::exchange(link_, nullptr);
    if (!link) return;
    std::error_code ignored;
    link->resolver.cancel();
    link->socket.close(ignored);
    link->pending.end();
    link->owner = nullptr;
}

void TcpSocket::dispose() {
    close();
    EventDispatcher::dispose();
}

bool TcpSocket::connected() const {
    return link_ && link_->isConnected;
}

struct TcpServer::Listener {
    explicit Listener(const tcp::endpoint& local) : acceptor(SocketLoop::context(), local) {}

    tcp::acceptor acceptor;
    tcp::endpoint peer;
    asio::steady_timer retry{SocketLoop::context()};
};

void TcpServer::listen(int port, const std::string& address) {
    const tcp::endpoint local(SocketLoop::parseAddress(address), SocketLoop::checkPort(port));
    close();
    try {
        listener_ = std::make_shared<Listener>(local);
    } catch (const std::system_error& error) {
        fail("cannot listen on {}:{}: {}", address, port, error.code().message());
    }
    acceptNext();
}

void TcpServer::acceptNext() {
    auto accepted = [this, self = Ref(this), listener = listener_](const std::error_code& error,
                                                                   tcp::socket socket) {
        if (listener != listener_) return;
        if (error) {
            listener->retry.expires_after(kAcceptRetryDelay);
            listener->retry.async_wait([this, self, listener](const std::error_code&) {
                if (listener == listener_) acceptNext();
            });
            return;
        }
        const auto client = make<TcpSocket>();
        client->link_ = std::make_shared<TcpSocket::Link>(client.get(), std::move(socket));
        client->link_->begin(listener->peer);
        acceptNext();
        SocketLoop::raise(*this, CONNECT, client);
    };
    listener_->acceptor.async_accept(listener_->peer, std::move(accepted));
}

void TcpServer::close() {
    std::error_code ignored;
    if (const auto listener = std::exchange(listener_, nullptr)) listener->acceptor.close(ignored);
}

void TcpServer::dispose() {
    close();
    EventDispatcher::dispose();
}

int TcpServer::localPort() const {
    return listener_ ? listener_->acceptor.local_endpoint().port() : 0;
}

}  // namespace quorin
