#include "platform/net/UdpSocket.h"

#include <array>
#include <asio/ip/multicast.hpp>
#include <asio/ip/udp.hpp>

#include "platform/net/SocketLoop.h"

namespace quorin {
namespace {

using asio::ip::udp;

constexpr size_t kLargestDatagram = 64 * 1024;

udp::endpoint endpointOf(const std::string& address, int port) {
    return {SocketLoop::parseAddress(address), SocketLoop::checkPort(port)};
}

}  // namespace

struct UdpSocket::Port {
    /// Binds to `local`, as a member of the group when that is a multicast address.
    explicit Port(const udp::endpoint& local) try : socket(SocketLoop::context(), local.protocol()) {
        socket.non_blocking(true);
        if (local.address().is_multicast()) {
            socket.set_option(udp::socket::reuse_address(true));
            socket.bind({local.protocol(), local.port()});
            socket.set_option(asio::ip::multicast::join_group(local.address()));
        } else {
            socket.bind(local);
        }
    } catch (const std::system_error& error) {
        fail("cannot bind to {}:{}: {}", local.address().to_string(), local.port(), error.code().message());
    }

    udp::socket socket;
    udp::endpoint sender;
    std::array<char, kLargestDatagram> incoming;
};

void UdpSocket::bindTo(int port, const std::string& address) {
    close();
    port_ = std::make_shared<Port>(endpointOf(address, port));
    receiveNext();
}

void UdpSocket::joinGroup(const std::string& group, int port) {
    if (!SocketLoop::parseAddress(group).is_multicast()) fail("{} is not a multicast address", group);
    bindTo(port, group);
}

void UdpSocket::receiveNext() {
    auto received = [this, self = Ref(this), port = port_](const std::error_code& error, size_t count) {
        if (port != port_) return;
        // An error concerns one datagram; the socket is still good.
        if (error) return receiveNext();

        const Value datagram =
            Value::record({{"data", make<Bytes>(std::string(port->incoming.data(), count))},
                           {"srcAddress", port->sender.address().to_string()},
                           {"srcPort", port->sender.port()}});
        receiveNext();
        SocketLoop::raise(*this, DATA, datagram);
    };
    port_->socket.async_receive_from(asio::buffer(port_->incoming), port_->sender, std::move(received));
}

void UdpSocket::send(std::string_view bytes, const std::string& address, int port) {
    const udp::endpoint target = endpointOf(address, port);
    if (!bound()) bindTo(0, target.address().is_v6() ? "::" : "0.0.0.0");

    std::error_code error;
    port_->socket.send_to(asio::buffer(bytes), target, 0, error);
    if (error && error != asio::error::would_block)
        fail("cannot send to {}:{}: {}", address, port, error.message());
}

void UdpSocket::close() {
    std::error_code ignored;
    if (const auto port = std::exchange(port_, nullptr)) port->socket.close(ignored);
}

void UdpSocket::dispose() {
    close();
    EventDispatcher::dispose();
}

int UdpSocket::localPort() const {
    return port_ ? port_->socket.local_endpoint().port() : 0;
}

}  // namespace quorin
