#include "platform/net/SocketLoop.h"

#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"

namespace quorin::SocketLoop {
namespace {

/// So that a peer that floods a socket cannot keep the frame from coming.
constexpr int kMostHandlersPerTurn = 256;

void poll() {
    context().restart();
    int handled = 0;
    while (handled < kMostHandlersPerTurn && context().poll_one() > 0) ++handled;
}

}  // namespace

asio::io_context& context() {
    static asio::io_context* const context = [] {
        EventLoop::addPoller(poll);
        return new asio::io_context;
    }();
    return *context;
}

asio::ip::address parseAddress(const std::string& address) {
    std::error_code error;
    const auto parsed = asio::ip::make_address(address, error);
    if (error) fail("\"{}\" is not an IP address", address);
    return parsed;
}

uint16_t checkPort(int port) {
    if (port < 0 || port > UINT16_MAX) fail("{} is not a port", port);
    return static_cast<uint16_t>(port);
}

void raise(EventDispatcher& socket, Key type, const Value& data) {
    guard("socketListenerErr:", [&] { socket.dispatchEventWith(type, false, data); });
}

}  // namespace quorin::SocketLoop
