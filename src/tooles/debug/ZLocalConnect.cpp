/*
 * Carries AMF3 records between applications on one machine, with separate sockets for each
 * direction. Records leave through sockets that outgoing opens on demand, one per destination
 * path, and arrive on sockets that server_ accepts, where a FrameReader cuts the bytes into
 * payloads for rece. rece keeps heartbeats to itself and hands other records to the receiver. Each
 * timer tick sends the own heartbeat and turns long silence into a "disconnect" record.
 */
#include "tooles/debug/ZLocalConnect.h"

#include "platform/net/Tcp.h"
#include "platform/storage/Folders.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"
#include "runtime/codec/Amf3.h"

namespace quorin {
namespace {

constexpr std::string_view kAppPrefix = "app#";

std::string withPrefix(std::string_view appId) {
    return appId.starts_with(kAppPrefix) ? std::string(appId) : std::string(kAppPrefix) + std::string(appId);
}

}  // namespace

// "tool" and "app#tool" give the same path, ending in "app#tool:quorinGameGroup", so both
// spellings share one entry in outgoing_.
std::string ZLocalConnect::socketPath(std::string_view appId) {
    return Folders::links() + "/" + withPrefix(appId) + ":" + std::string(kConnectionName);
}

void ZLocalConnect::construct(const std::vector<std::string>& allowArr, const Function& receive,
                              const MaybeText& appId) {
    allowArr_ = allowArr;
    receive_ = receive;
    appId_ = appId;
    for (auto id = allowArr_.rbegin(); id != allowArr_.rend(); ++id) trace("allowDomain:" + *id);

    server_ = make<TcpServer>();
    server_->addEventListener(TcpServer::CONNECT,
                              [this](const Event&, const Ref<TcpSocket>& peer) { accepted(peer); });
    try {
        server_->listenLocal(socketPath(appId_.value_or("")));
    } catch (const Error& error) {
        trace(std::string("本机连接已被占用: ") + error.what());
        // Without the name no timer starts and no heartbeat goes out, but sendToClients still
        // works, because outgoing sockets do not depend on the server.
        return;
    }
    timer_ = Timer::setInterval([this] { heartbeat(); }, kHeartbeatMs);
}

ZLocalConnect::~ZLocalConnect() = default;

void ZLocalConnect::dispose() {
    // The timer goes first, as a later tick would open outgoing sockets again.
    Timer::clear(timer_);
    timer_ = 0;
    if (server_) server_->dispose();
    for (auto& [key, socket] : incoming_) socket->dispose();
    incoming_.clear();
    readers_.clear();
    for (auto& [path, out] : outgoing_) out.socket->dispose();
    outgoing_.clear();
    Object::dispose();
}

bool ZLocalConnect::listening() const {
    return server_ && server_->listening();
}

void ZLocalConnect::sendToClients(const Value& record, const MaybeText& appId) {
    const std::string framed = debuglink::frame(amf3::encode(record));
    const auto sendTo = [&](std::string_view id) {
        Outgoing& out = outgoing(socketPath(id));
        if (out.socket->connected()) {
            out.socket->send(framed);
        } else {
            // The frame waits here until the CONNECT handler set in outgoing sends the queue in
            // order.
            out.queued.push_back(framed);
        }
    };
    if (appId) return sendTo(*appId);
    for (auto id = allowArr_.rbegin(); id != allowArr_.rend(); ++id) sendTo(*id);
}

ZLocalConnect::Outgoing& ZLocalConnect::outgoing(const std::string& path) {
    Outgoing& out = outgoing_[path];
    if (out.socket) return out;

    out.socket = make<TcpSocket>();
    out.socket->addEventListener(TcpSocket::CONNECT, [this, path](const Event&) {
        Outgoing& ready = outgoing_[path];
        for (const std::string& framed : std::exchange(ready.queued, {})) ready.socket->send(framed);
    });
    // A tool that is not listening simply misses what was meant for it; the next send tries again.
    const auto forget = [this, path](const Event&) {
        if (const auto found = outgoing_.find(path); found != outgoing_.end()) {
            // This reference keeps the socket alive past the erase. The entry goes before dispose,
            // so a close event raised by dispose would find nothing left to remove. Frames still
            // queued are lost with the entry.
            const Ref<TcpSocket> gone = found->second.socket;
            outgoing_.erase(found);
            gone->dispose();
        }
    };
    out.socket->addEventListener(TcpSocket::CLOSE, forget);
    out.socket->addEventListener(TcpSocket::IO_ERROR, forget);
    out.socket->connectLocal(path);
    return out;
}

void ZLocalConnect::accepted(const Ref<TcpSocket>& peer) {
    // The address identifies the connection in both maps. The handlers capture it instead of the
    // reference, so the peer does not keep itself alive through its own listeners.
    Object* const key = peer.get();
    incoming_[key] = peer;
    readers_[key] = std::make_shared<FrameReader>(debuglink::maxFrame());
    const auto drop = [this, key](const Event&) {
        incoming_.erase(key);
        readers_.erase(key);
    };
    peer->addEventListener(TcpSocket::CLOSE, drop);
    peer->addEventListener(TcpSocket::DATA, [this, key](const Event&, const Bytes& bytes) {
        const auto found = readers_.find(key);
        if (found == readers_.end()) return;
        const std::shared_ptr<FrameReader> reader = found->second;
        const bool whole = reader->feed(bytes.view(), [this](std::string_view payload) {
            guardQuietly([&] { rece(amf3::decode(payload)); });
        });
        if (whole) return;
        // The connection may already be gone from the map, if handling a record during feed
        // dropped it.
        if (const auto socket = incoming_.find(key); socket != incoming_.end()) {
            const Ref<TcpSocket> broken = socket->second;
            incoming_.erase(socket);
            readers_.erase(key);
            broken->dispose();
        }
    });
}

void ZLocalConnect::rece(const Value& record) {
    if (!record.isRecord()) return;
    if (record["type"] == "heartbeat") {
        if (heartbeats_.isAbsent()) heartbeats_ = Value::record();
        const std::string id = record["appId"].str();
        // A peer enters this table with its first heartbeat, so one that has sent none is not
        // reported as silent.
        heartbeats_.set(id, Clock::now());
        return;
    }
    if (receive_) guardQuietly([&] { receive_(record, true); });
}

void ZLocalConnect::heartbeat() {
    if (appId_) sendToClients(Value::record({{"type", "heartbeat"}, {"appId", *appId_}}));
    if (heartbeats_.isAbsent()) return;

    std::vector<std::string> silent;
    for (const auto& [id, time] : heartbeats_.entries()) {
        // With the limit at 4000, a heartbeat 4000 ms old still counts and one 4001 ms old does
        // not. The ids are collected first, so the table does not change while it is walked.
        if (Clock::now() - time.toNumber() > kSilenceMs) silent.push_back(id.str());
    }
    for (const std::string& id : silent) {
        // Removed before the report, so one silence gives one "disconnect"; a later heartbeat
        // enters the peer again.
        heartbeats_.remove(id);
        rece(Value::record({{"type", "disconnect"}, {"domain", id}}));
    }
}

}  // namespace quorin
