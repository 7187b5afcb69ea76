#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/Event.h"

namespace quorin {

/// Sends and receives datagrams. While bound it keeps itself alive. Addresses are numeric, IPv4 or IPv6.
class UdpSocket : public EventDispatcher {
public:
    /// The datum is a record: `data` (the `Bytes`), `srcAddress` and `srcPort`.
    static constexpr Key DATA = "data";

    /// Port 0 takes a free one. Throws when the port cannot be had.
    void bindTo(int port, const std::string& address = "0.0.0.0");
    /// Binds to a multicast group's port, which the members on this machine share, and joins the group.
    /// A member hears its own datagrams too. Throws when the machine has no route for multicast.
    void joinGroup(const std::string& group, int port);
    /// An unbound socket takes a free port first. Throws for a datagram that cannot be sent at all; one that
    /// finds the system's buffer full is lost, as it might be anywhere on its way.
    void send(std::string_view bytes, const std::string& address, int port);
    void close();
    void dispose() override;

    bool bound() const { return port_ != nullptr; }
    /// 0 while unbound.
    int localPort() const;

private:
    struct Port;

    void receiveNext();

    std::shared_ptr<Port> port_;
};

}  // namespace quorin
