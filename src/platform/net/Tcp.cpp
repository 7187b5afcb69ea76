#include "platform/net/Tcp.h"

#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <asio/connect.hpp>
#include <asio/generic/stream_protocol.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/steady_timer.hpp>
#include <filesystem>
#include <vector>

#include "platform/net/SocketLoop.h"
#include "platform/time/EventLoop.h"

namespace quorin {
namespace {

using asio::ip::tcp;
using Stream = asio::generic::stream_protocol;

/// The numeric address of a network peer; empty for a peer on this machine.
std::string addressOf(const Stream::endpoint& peer) {
    if (peer.protocol().family() != AF_INET && peer.protocol().family() != AF_INET6) return {};
    char host[NI_MAXHOST] = {};
    getnameinfo(peer.data(), static_cast<socklen_t>(peer.size()), host, sizeof host, nullptr, 0,
                NI_NUMERICHOST);
    return host;
}

int portOf(const Stream::endpoint& peer) {
    if (peer.protocol().family() == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(peer.data())->sin_port);
    }
    if (peer.protocol().family() == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(peer.data())->sin6_port);
    }
    return 0;
}

/// A folder for same-machine sockets that only this user can enter. Throws for one that others could.
void checkPrivateFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        fail("{} is no folder", folder.string());
    if (status.st_uid != getuid()) fail("{} belongs to another user", folder.string());
    if ((status.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        fail("{} cannot be closed to other users", folder.string());
    }
}

constexpr size_t kReadSize = 64 * 1024;
/// A peer that falls this far behind has stopped reading.
constexpr size_t kLargestBacklog = 256 * 1024 * 1024;
/// Accepting fails at once, again and again, while the process is out of descriptors.
constexpr std::chrono::milliseconds kAcceptRetryDelay(100);

}  // namespace

/// One connection. Its handlers outlive a close or a new `connect`, and then find no owner.
struct TcpSocket::Link : std::enable_shared_from_this<Link> {
    Link(TcpSocket* owner, Stream::socket socket) : owner(owner), socket(std::move(socket)) {}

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
        resolver.async_resolve(host, std::to_string(port), then([this](const auto& results) {
                                   std::vector<Stream::endpoint> endpoints;
                                   for (const auto& entry : results) endpoints.emplace_back(entry.endpoint());
                                   connectTo(endpoints);
                               }));
    }

    void connectTo(const std::vector<Stream::endpoint>& endpoints) {
        asio::async_connect(socket, endpoints, then([this](const Stream::endpoint& peer) {
                                begin(peer);
                                SocketLoop::raise(*owner, CONNECT);
                            }));
    }

    void begin(const Stream::endpoint& peer) {
        pending.end();
        isConnected = true;
        owner->remoteAddress_ = addressOf(peer);
        owner->remotePort_ = portOf(peer);
        std::error_code ignored;
        if (!owner->remoteAddress_.empty()) socket.set_option(tcp::no_delay(true), ignored);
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
    Stream::socket socket;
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
    link_ = std::make_shared<Link>(this, Stream::socket(SocketLoop::context()));
    link_->connect(host, checkedPort);
}

void TcpSocket::connectLocal(const std::string& path) {
    close();
    link_ = std::make_shared<Link>(this, Stream::socket(SocketLoop::context()));
    link_->pending = PendingIo::begin();
    link_->connectTo({Stream::endpoint(asio::local::stream_protocol::endpoint(path))});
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
    explicit Listener(const Stream::endpoint& local) : acceptor(SocketLoop::context(), local) {}
    ~Listener() {
        if (!path.empty()) unlink(path.c_str());
    }

    asio::basic_socket_acceptor<Stream> acceptor;
    Stream::endpoint peer;
    /// The socket file of a same-machine server, removed with it.
    std::string path;
    asio::steady_timer retry{SocketLoop::context()};
};

void TcpServer::listen(int port, const std::string& address) {
    const Stream::endpoint local(
        tcp::endpoint(SocketLoop::parseAddress(address), SocketLoop::checkPort(port)));
    close();
    try {
        listener_ = std::make_shared<Listener>(local);
    } catch (const std::system_error& error) {
        fail("cannot listen on {}:{}: {}", address, port, error.code().message());
    }
    acceptNext();
}

void TcpServer::listenLocal(const std::string& path) {
    close();
    checkPrivateFolder(std::filesystem::path(path).parent_path());
    // A file left by a process that ended without closing would keep the name taken.
    if (TcpSocket::localServerAnswers(path)) fail("{} is taken", path);
    unlink(path.c_str());
    try {
        listener_ =
            std::make_shared<Listener>(Stream::endpoint(asio::local::stream_protocol::endpoint(path)));
    } catch (const std::system_error& error) {
        fail("cannot listen on {}: {}", path, error.code().message());
    }
    listener_->path = path;
    acceptNext();
}

void TcpServer::acceptNext() {
    auto accepted = [this, self = Ref(this), listener = listener_](const std::error_code& error,
                                                                   Stream::socket socket) {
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
    return listener_ ? portOf(listener_->acceptor.local_endpoint()) : 0;
}

bool TcpSocket::localServerAnswers(const std::string& path) {
    asio::local::stream_protocol::socket probe(SocketLoop::context());
    std::error_code error;
    probe.connect(asio::local::stream_protocol::endpoint(path), error);
    return !error;
}

}  // namespace quorin
