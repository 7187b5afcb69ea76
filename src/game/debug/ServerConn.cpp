#include "game/debug/ServerConn.h"

#include "game/debug/DebugUDP.h"
#include "logic/debug/UDPConn.h"
#include "platform/net/NetworkInterface.h"
#include "platform/net/Tcp.h"
#include "platform/storage/Settings.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

constexpr int kFirstPort = 4444;
constexpr int kPortRange = 10000;
/// How many random ports the debug server tries before it reports that it cannot listen.
constexpr int kRandomPortTries = 8;

bool isUsableIPv4(const std::string& address) {
    const auto pieces = text::split(address, ".");
    bool anyNonZero = false;
    for (const std::string& piece : pieces) {
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos) return false;
        if (piece != "0") anyNonZero = true;
    }
    return anyNonZero && address != "127.0.0.1";
}

/// The datagram link seals a datagram whole, so what it carries goes plain inside.
std::string payloadFor(const Value& recordOrBytes, bool udp) {
    return udp ? debuglink::plain(recordOrBytes) : debuglink::seal(recordOrBytes);
}

}  // namespace

Ref<ServerConn> ServerConn::instance;

Ref<ServerConn> ServerConn::getInstance() {
    if (!instance) instance = make<ServerConn>();
    return instance;
}

void ServerConn::construct() {
    id = debuglink::linkId();
}

ServerConn::~ServerConn() = default;

MaybeText ServerConn::getIP() {
    std::vector<NetworkInterface> interfaces;
    if (!guardQuietly([&] { interfaces = NetworkInterface::list(); })) return {};
    MaybeText remembered;
    for (const NetworkInterface& adapter : interfaces) {
        if (!adapter.active) continue;
        for (auto address = adapter.addresses.rbegin(); address != adapter.addresses.rend(); ++address) {
            if (!address->isIPv4 || !isUsableIPv4(address->address)) continue;
            if (adapter.displayName == "无线网络连接" || adapter.displayName == "本地连接")
                return address->address;
            remembered = address->address;
        }
    }
    return remembered;
}

std::string ServerConn::start() {
    if (!server_) {
        const DebugLinks& settings = Settings::current().debug;
        server_ = make<TcpServer>();
        server_->addEventListener(TcpServer::CONNECT,
                                  [this](const Event&, const Ref<TcpSocket>& socket) { accepted(socket); });
        // A random port that another program holds is passed over for another; only the last try is reported.
        for (int tries = 1;; ++tries) {
            const bool chosen = settings.serverPort != 0;
            point = chosen ? settings.serverPort : kFirstPort + debuglink::randomBelow(kPortRange);
            const auto listen = [&] { server_->listen(point, settings.bindAddress); };
            if (chosen || tries == kRandomPortTries) {
                debuglink::traced("debugServerErr:", listen);
                break;
            }
            if (guardQuietly(listen)) break;
        }
        if (server_->listening()) point = server_->localPort();
        // A server bound to one address is reached there.
        ip = settings.bindAddress != "0.0.0.0" ? settings.bindAddress : getIP().value_or("");
    }
    // The server cannot reach its clients by name.
    ZUDPConnect::serverSend = Function([] {});
    return ip + ":" + std::to_string(point);
}

void ServerConn::accepted(const Ref<TcpSocket>& socket) {
    Object* const key = socket.get();
    clients_[key].socket = socket;
    socket->addEventListener(TcpSocket::CLOSE, [this, key](const Event&) { drop(key); });
    socket->addEventListener(
        TcpSocket::DATA, [this, key](const Event&, const Bytes& bytes) { dataHandle(key, bytes.view()); });
    DebugUDP::getInstance()->udp->receHandle(Value::record({{"type", "clientConn"}, {"client", socket}}),
                                             true);
}

void ServerConn::dataHandle(Object* key, std::string_view bytes) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    // The client may be dropped by what a frame sets off, so socket and reader are held here for the frames.
    const Ref<TcpSocket> socket = found->second.socket;
    const std::shared_ptr<FrameReader> reader = found->second.reader;
    const bool whole =
        reader->feed(bytes, [this, key](std::string_view payload) { frameHandle(key, payload); });
    if (whole || !clients_.contains(key)) return;
    trace("接收数据有问题");
    drop(key);
    socket->dispose();
}

void ServerConn::frameHandle(Object* key, std::string_view payload) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    const Ref<TcpSocket> socket = found->second.socket;
    std::optional<Value> sealed;
    // An undecodable frame is passed over.
    if (!guardQuietly([&] { sealed = debuglink::unseal(payload); })) return;
    if (!sealed) {
        // A client without the token is not heard at all.
        drop(key);
        socket->dispose();
        return;
    }
    if (!found->second.trusted) {
        found->second.trusted = true;
        sendObjToClient(
            socket,
            Value::record({{"type", "ip"}, {"ip", ip}, {"point", point}, {"udpPoint", UDPConn::ownPort()}}));
    }
    const Value record = *sealed;
    if (record["type"] == "udpPoint") {
        found->second.udpPort = record["point"].toInt();
        return;
    }
    if (const Value clientID = record["clientID"]; clientID.isPresent()) clientIDs_[clientID.str()] = socket;
    record.set("client", socket);
    guardQuietly([&] { DebugUDP::getInstance()->udp->receHandle(record, true); });
}

void ServerConn::drop(Object* key) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    std::erase_if(clientIDs_, [key](const auto& entry) { return entry.second.get() == key; });
    clients_.erase(found);
}

bool ServerConn::hasClientAt(std::string_view address) const {
    for (const auto& [key, client] : clients_) {
        if (client.socket->remoteAddress() == address) return true;
    }
    return false;
}

int ServerConn::udpPortOf(const Ref<TcpSocket>& socket) const {
    const auto found = clients_.find(socket.get());
    return found == clients_.end() ? 0 : found->second.udpPort;
}

void ServerConn::sendBytes(const Ref<TcpSocket>& socket, const std::string& payload, bool udp, int udpPort) {
    if (udp) {
        UDPConn::getInstance()->send(make<Bytes>(payload), socket->remoteAddress(), udpPort);
        return;
    }
    if (!socket->connected()) return;
    debuglink::traced("debugServerSendErr:", [&] { socket->send(debuglink::frame(payload)); });
}

void ServerConn::sendObjToClient(const Ref<TcpSocket>& socket, const Value& recordOrBytes, bool udp) {
    if (socket) sendBytes(socket, payloadFor(recordOrBytes, udp), udp, udpPortOf(socket));
}

void ServerConn::sendObjToAllClient(const Value& recordOrBytes, const Ref<TcpSocket>& besides, bool udp) {
    const std::string payload = payloadFor(recordOrBytes, udp);
    std::vector<std::pair<Ref<TcpSocket>, int>> targets;
    for (const auto& [key, client] : clients_) {
        if (client.trusted && client.socket != besides) targets.emplace_back(client.socket, client.udpPort);
    }
    for (const auto& [socket, udpPort] : targets) sendBytes(socket, payload, udp, udpPort);
}

}  // namespace quorin
