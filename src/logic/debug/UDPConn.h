#pragma once

#include <deque>
#include <string>
#include <utility>

#include "runtime/Object.h"

namespace quorin {

class UdpSocket;

/// The developer link over UDP, between devices that already share a TCP debug link. Each record goes three
/// times, and the receiver drops the repeats.
class UDPConn : public Object {
public:
    static Ref<UDPConn> instance;
    static Ref<UDPConn> getInstance();
    /// The port on which this game's datagrams arrive, which its peers are told: the bound one, since the
    /// setting 0 takes any free port; the setting's while no link is open.
    static int ownPort();

    /// How many sequence numbers are remembered before the older half is forgotten.
    static constexpr size_t kRemembered = 100;

    void construct();
    ~UDPConn() override;

    /// Sends the bytes of a record to the address, at the peer's datagram port when it is known (two games
    /// on one machine listen on two), else at this link's own; the caller's bytes stay as they are.
    void send(const Ref<Bytes>& bytes, const std::string& address, int port = 0);
    /// Takes one datagram from a source address.
    void receive(std::string_view datagram, const std::string& source);

    std::string ip;
    int udpID = 0;

private:
    Ref<UdpSocket> socket_;
    /// (source address, sequence number) of the datagrams taken, oldest first.
    std::deque<std::pair<std::string, int>> received_;
};

}  // namespace quorin
