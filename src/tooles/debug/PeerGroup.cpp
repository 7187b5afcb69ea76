#include "tooles/debug/PeerGroup.h"

#include "platform/net/Tcp.h"
#include "platform/net/UdpSocket.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "tooles/debug/ZUDPConnect.h"

namespace quorin {
namespace {

constexpr int kPeerIdDigits = 16;

std::string newPeerId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < kPeerIdDigits; ++i) id += kDigits[debuglink::randomBelow(16)];
    return id;
}

}  // namespace

void PeerGroup::construct(std::string_view groupName, std::string_view address, const Function& status) {
    groupName_ = groupName;
    status_ = status;
    // "239.254.254.2:30304" or "[ff03::ffff]:44444".
    const size_t colon = address.rfind(':');
    std::string host(address.substr(0, colon));
    if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
    address_ = host;
    port_ = std::stoi(std::string(address.substr(colon + 1)));
}

PeerGroup::~PeerGroup() = default;

void PeerGroup::dispose() {
    close();
    Object::dispose();
}

void PeerGroup::start() {
    close();
    const DebugLinks& settings = Settings::current().debug;
    peerId_ = newPeerId();
    server_ = make<TcpServer>();
    server_->addEventListener(TcpServer::CONNECT,
                              [this](const Event&, const Ref<TcpSocket>& peer) { accepted(peer); });
    server_->listen(settings.groupPort, settings.bindAddress);
    status_(ZUDPConnect::kConnectSuccess, peerId_);

    beacons_ = make<UdpSocket>();
    beacons_->addEventListener(UdpSocket::DATA, [this](const Event&, const Value& datagram) {
        guardQuietly(
            [&] { datagramHandle(datagram["data"].as<Bytes>()->view(), datagram["srcAddress"].str()); });
    });
    beacons_->joinGroup(address_, port_);
    joined_ = true;
    timer_ = Timer::setInterval([this] { tick(); }, kBeaconMs);
    status_(ZUDPConnect::kGroupJoined, peerId_);
    tick();
}

void PeerGroup::close() {
    Timer::clear(timer_);
    timer_ = 0;
    joined_ = false;
    if (beacons_) beacons_->dispose();
    beacons_ = nullptr;
    if (server_) server_->dispose();
    server_ = nullptr;
    for (auto& [key, connection] : incoming_) connection.socket->dispose();
    incoming_.clear();
    for (auto& [id, socket] : outgoing_) socket->dispose();
    outgoing_.clear();
    queued_.clear();
    members_.clear();
}

void PeerGroup::tick() {
    if (!joined_) return;
    const Value beacon =
        Value::record({{"group", groupName_}, {"pid", peerId_}, {"port", server_->localPort()}});
    debuglink::traced("groupBeaconErr:", [&] { beacons_->send(debuglink::seal(beacon), address_, port_); });

    std::vector<std::string> silent;
    for (const auto& [id, member] : members_) {
        if (Clock::now() - member.heard > kSilenceMs) silent.push_back(id);
    }
    for (const std::string& id : silent) {
        members_.erase(id);
        if (const auto socket = outgoing_.find(id); socket != outgoing_.end()) {
            socket->second->dispose();
            outgoing_.erase(socket);
        }
        queued_.erase(id);
        status_(ZUDPConnect::kNeighborDisconnect, id);
    }
}

void PeerGroup::datagramHandle(std::string_view datagram, const std::string& address) {
    // Only members that know the token belong to the group.
    const auto beacon = debuglink::unseal(datagram);
    if (beacon) beaconHandle(*beacon, address);
}

void PeerGroup::beaconHandle(const Value& beacon, const std::string& address) {
    if (beacon["group"] != groupName_) return;
    const std::string id = beacon["pid"].str();
    if (id.empty() || id == peerId_) return;

    const bool isNew = !members_.contains(id);
    // A member keeps the address it was first heard from until it falls silent, so that a beacon sent again
    // from elsewhere cannot draw its records away.
    if (!isNew && members_[id].address != address) return;
    Member& member = members_[id];
    member.address = address;
    member.port = beacon["port"].toInt();
    member.heard = Clock::now();
    if (isNew) status_(ZUDPConnect::kNeighborConnect, id);
}

MaybeText PeerGroup::send(const Value& record, std::string_view peerId) {
    if (!joined_) return {};
    const std::string id(peerId);
    if (!members_.contains(id)) return {};

    const Value envelope = Value::record({{"from", peerId_}, {"record", record}});
    const std::string framed = debuglink::networkFrame(envelope);
    const Ref<TcpSocket> socket = outgoing(id);
    if (socket->connected()) {
        socket->send(framed);
    } else {
        queued_[id].push_back(framed);
    }
    return "sent";
}

Ref<TcpSocket> PeerGroup::outgoing(const std::string& peerId) {
    if (const auto found = outgoing_.find(peerId); found != outgoing_.end()) return found->second;

    const Member& member = members_.at(peerId);
    const auto socket = make<TcpSocket>();
    socket->addEventListener(TcpSocket::CONNECT, [this, peerId](const Event&) {
        const auto found = outgoing_.find(peerId);
        if (found == outgoing_.end()) return;
        for (const std::string& framed : std::exchange(queued_[peerId], {})) found->second->send(framed);
    });
    const auto forget = [this, peerId](const Event&) {
        outgoing_.erase(peerId);
        queued_.erase(peerId);
    };
    socket->addEventListener(TcpSocket::CLOSE, forget);
    socket->addEventListener(TcpSocket::IO_ERROR, forget);
    socket->connect(member.address, member.port);
    outgoing_[peerId] = socket;
    return socket;
}

void PeerGroup::accepted(const Ref<TcpSocket>& peer) {
    Object* const key = peer.get();
    incoming_[key].socket = peer;
    peer->addEventListener(TcpSocket::CLOSE, [this, key](const Event&) { incoming_.erase(key); });
    peer->addEventListener(TcpSocket::DATA,
                           [this, key](const Event&, const Bytes& bytes) { dataHandle(key, bytes.view()); });
}

void PeerGroup::dataHandle(Object* key, std::string_view bytes) {
    const auto found = incoming_.find(key);
    if (found == incoming_.end()) return;
    const std::shared_ptr<FrameReader> reader = found->second.reader;
    const bool whole = reader->feed(bytes, [this](std::string_view payload) {
        guardQuietly([&] {
            const auto envelope = debuglink::unseal(payload);
            if (envelope) status_(ZUDPConnect::kMessageForThisPeer, (*envelope)["record"]);
        });
    });
    if (!whole) dropConnection(key);
}

void PeerGroup::dropConnection(Object* key) {
    const auto found = incoming_.find(key);
    if (found == incoming_.end()) return;
    const Ref<TcpSocket> socket = found->second.socket;
    incoming_.erase(found);
    socket->dispose();
}

}  // namespace quorin
