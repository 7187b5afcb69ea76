/*
 * Carries debug records as sealed datagrams between devices that are already linked as debug
 * client and server. Sending wraps the bytes with a running number and repeats the same datagram
 * shortly after, which makes up for losses without any acknowledgement. Receiving checks the
 * source address, unseals, drops numbers already seen from that address and hands the decoded
 * record to the debug handler. Constructing the link binds the socket and installs the sender as a
 * global hook.
 */
#include "logic/debug/UDPConn.h"

#include <algorithm>

#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "game/debug/ServerConn.h"
#include "platform/net/UdpSocket.h"
#include "platform/storage/Settings.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

/// The repeats of one datagram, in ms after the first.
constexpr double kRepeatDelays[] = {10, 20};

// A peer is either the server this device has joined or a client of the server it runs.
bool isKnownPeer(const std::string& source) {
    const auto client = DebugClientConn::instance;
    if (client && client->serverIP == source) return true;
    const auto server = ServerConn::instance;
    return server && server->hasClientAt(source);
}

}  // namespace

Ref<UDPConn> UDPConn::instance;

Ref<UDPConn> UDPConn::getInstance() {
    if (!instance) instance = make<UDPConn>();
    return instance;
}

int UDPConn::ownPort() {
    if (instance && instance->socket_->bound()) return instance->socket_->localPort();
    return Settings::current().debug.udpPort;
}

void UDPConn::construct() {
    const DebugLinks& settings = Settings::current().debug;
    ip = ServerConn::getIP().value_or("");
    socket_ = make<UdpSocket>();
    socket_->addEventListener(UdpSocket::DATA, [this](const Event&, const Value& datagram) {
        receive(datagram["data"].as<Bytes>()->view(), datagram["srcAddress"].str());
    });
    debuglink::traced("udpConnErr:", [&] { socket_->bindTo(settings.udpPort, settings.bindAddress); });
    Util::udpSend = Function([this](const Ref<Bytes>& bytes, const std::string& address, int port) {
        send(bytes, address, port);
    });
}

UDPConn::~UDPConn() = default;

void UDPConn::send(const Ref<Bytes>& bytes, const std::string& address, int peerPort) {
    // Sealed once, so the three datagrams carry the same number and the receiver can tell the
    // repeats.
    const std::string encoded = debuglink::seal(
        Value::record({{"ba", make<Bytes>(std::string(bytes->view()))}, {"uid", udpID}, {"ip", ip}}));
    ++udpID;
    const int port = peerPort > 0 ? peerPort : ownPort();
    const Ref<UdpSocket> socket = socket_;
    // Holds its own reference to the socket and copies of the rest, so the delayed repeats depend
    // neither on this object nor on the caller's arguments. Each attempt is guarded by itself, so
    // one failure does not stop the others.
    const auto once = [socket, encoded, address, port] {
        guardQuietly([&] { socket->send(encoded, address, port); });
    };
    once();
    for (const double delay : kRepeatDelays) Timer::setTimeout(Function(once), delay);
}

void UDPConn::receive(std::string_view bytes, const std::string& source) {
    guardQuietly([&] {
        if (!isKnownPeer(source)) return;
        const auto sealed = debuglink::unseal(bytes);
        if (!sealed) return;
        const Value datagram = *sealed;
        // Every sender counts from 0, so a number is a repeat only from the same address.
        const std::pair<std::string, int> key(source, datagram["uid"].toInt());
        if (std::find(received_.begin(), received_.end(), key) != received_.end()) return;
        // Remembered before decoding, so the repeats of a record that fails to decode are dropped
        // too.
        received_.push_back(key);
        // The 101st entry removes the oldest 50 and leaves 51, which bounds the search above while
        // recent numbers stay known.
        if (received_.size() > kRemembered)
            received_.erase(received_.begin(), received_.begin() + kRemembered / 2);

        const Value record = amf3::decode(datagram["ba"].as<Bytes>()->view());
        DebugUDP::getInstance()->udp->receHandle(record, true);
    });
}

}  // namespace quorin
