#include "game/debug/DebugClientConn.h"

#include "game/debug/DebugUDP.h"
#include "logic/debug/UDPConn.h"
#include "platform/net/Tcp.h"
#include "platform/storage/LocalStore.h"
#include "runtime/Guard.h"
#include "tooles/util/Hooks.h"

namespace quorin {
namespace {

constexpr std::string_view kRestartStore = "DebugClient";

}  // namespace

Ref<DebugClientConn> DebugClientConn::instance;

Ref<DebugClientConn> DebugClientConn::getInstance() {
    if (!instance) instance = make<DebugClientConn>();
    return instance;
}

void DebugClientConn::construct() {
    id = debuglink::linkId();
}

DebugClientConn::~DebugClientConn() = default;

void DebugClientConn::start(std::string_view address) {
    path = address;
    const size_t colon = path.rfind(':');
    const std::string host = path.substr(0, colon);
    const int port = colon == std::string::npos ? 0 : toInt(toNumber(path.substr(colon + 1)));
    if (!socket_) {
        socket_ = make<TcpSocket>();
        socket_->addEventListener(TcpSocket::CONNECT, [this](const Event&) {
            trace("成功连接调试服务器!");
            serverIP.reset();
            serverUdpPort = 0;
            reader_.clear();
        });
        socket_->addEventListener(TcpSocket::IO_ERROR, [](const Event&, const Value& reason) {
            trace("调试服务器连接错误: " + reason.str());
        });
        socket_->addEventListener(TcpSocket::DATA,
                                  [this](const Event&, const Bytes& bytes) { dataHandle(bytes.view()); });
    }
    debuglink::traced("debugClientErr:", [&] { socket_->connect(host, port); });
}

void DebugClientConn::send(const Value& recordOrBytes, bool udp) {
    if (udp && Util::udpSend && serverIP) {
        guardQuietly(
            [&] { Util::udpSend(make<Bytes>(debuglink::plain(recordOrBytes)), *serverIP, serverUdpPort); });
        return;
    }
    if (!connected()) {
        trace("No socket connection.");
        return;
    }
    debuglink::traced("debugClientSendErr:",
                      [&] { socket_->send(debuglink::frame(debuglink::seal(recordOrBytes))); });
}

void DebugClientConn::restart() {
    if (path.empty()) return;
    const auto store = LocalStore::open(kRestartStore);
    store->set("path", path);
    guard("debugRestartErr:", [&] { store->flush(); });
}

void DebugClientConn::checkRestart() {
    const auto store = LocalStore::open(kRestartStore);
    const Value stored = store->get("path");
    if (!stored.isText()) return;
    const std::string address = stored.str();
    store->remove("path");
    guard("debugRestartErr:", [&] { store->flush(); });
    start(address);
}

bool DebugClientConn::connected() const {
    return socket_ && socket_->connected();
}

void DebugClientConn::dataHandle(std::string_view bytes) {
    if (reader_.feed(bytes, [this](std::string_view payload) { frameHandle(payload); })) return;
    // A frame that breaks the form ends the link; the game goes on without it.
    trace("接收数据有问题");
    socket_->close();
    reader_.clear();
}

void DebugClientConn::frameHandle(std::string_view payload) {
    guardQuietly([&] {
        const auto sealed = debuglink::unseal(payload);
        if (!sealed) return;
        const Value record = *sealed;
        if (record["type"] == "ip") {
            serverIP = record["ip"].maybeText();
            serverUdpPort = record["udpPoint"].toInt();
            // The server sends its datagrams to this device's own port, which need not be its.
            send(Value::record({{"type", "udpPoint"}, {"point", UDPConn::ownPort()}}));
            return;
        }
        DebugUDP::getInstance()->udp->receHandle(record, true);
    });
}

}  // namespace quorin
