/*
 * Exchanges records with a running game over Unix domain sockets. Each outgoing record gets a
 * connection of its own to the game's socket, while incoming ones arrive on a connection accepted
 * at the console's own socket and kept open between frames. Both ways a frame is the payload's
 * length in decimal, a newline and the AMF3 bytes. The caller has to keep calling receive(), since
 * the heartbeats are sent from its loop.
 */
#include "console/Link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "runtime/Error.h"
#include "runtime/codec/Amf3.h"

namespace quorin::console {
namespace {

constexpr auto kHeartbeat = std::chrono::milliseconds(1000);
constexpr size_t kLargestFrame = 64 * 1024 * 1024;

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as the array is refused too, since the closing zero needs the last byte.
    if (path.size() >= sizeof address.sun_path) fail("the socket path {} is too long", path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A stream socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // peer that has gone into an error here, where SIGPIPE would by default end the process.
        const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

bool readExactly(int fd, char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t count = ::read(fd, into + got, size - got);
        // Zero means that the peer has closed; a frame broken off in the middle counts as failed
        // like any error.
        if (count <= 0) return false;
        got += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

Link::Link(const std::string& folder, const std::string& gameAppId, std::string name)
    : ownPath_(folder + "/" + kAppId + ":quorinGameGroup"),
      gamePath_(folder + "/app#" + gameAppId + ":quorinGameGroup"),
      name_(std::move(name)) {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un own = addressOf(ownPath_);
    // A socket file left by an earlier run would make bind() fail, even with nobody listening on
    // it.
    unlink(ownPath_.c_str());
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
        listen(listener_, 8) != 0) {
        fail("cannot listen at {}: {}", ownPath_, std::strerror(errno));
    }
}

Link::~Link() {
    if (open_ >= 0) close(open_);
    if (listener_ >= 0) close(listener_);
    unlink(ownPath_.c_str());
}

void Link::send(const Value& record) {
    const std::string payload = amf3::encode(record);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un game = addressOf(gamePath_);
    const bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&game), sizeof game) == 0 &&
                      writeAll(fd, std::to_string(payload.size()) + "\n" + payload);
    // Closed before the failure is reported, so that a game that does not answer costs no
    // descriptor.
    close(fd);
    if (!sent) fail("no game answers at {}", gamePath_);
}

void Link::announce() {
    send(Value::record({{"type", "heartbeat"}, {"appId", kAppId}}));
    send(Value::record({{"type", "userName"}, {"userName", name_}, {"appId", kAppId}}));
    lastBeat_ = std::chrono::steady_clock::now();
}

void Link::heartbeatIfDue() {
    if (std::chrono::steady_clock::now() - lastBeat_ < kHeartbeat) return;
    send(Value::record({{"type", "heartbeat"}, {"appId", kAppId}}));
    // Set only after the send, so a heartbeat that failed is still due at the next call.
    lastBeat_ = std::chrono::steady_clock::now();
}

bool Link::readFrame(int fd, Value& record) {
    std::string line;
    for (char c = 0; c != '\n';) {
        if (!readExactly(fd, &c, 1)) return false;
        if (c != '\n') line += c;
        // Twelve digits pass and a thirteenth ends the frame, which bounds the wait for a newline
        // and keeps stoull() within 64 bits.
        if (line.size() > 12) return false;
    }
    if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) return false;
    const size_t length = std::stoull(line);
    // Checked before the payload is allocated, because the length comes from the peer.
    if (length > kLargestFrame) return false;
    std::string payload(length, '\0');
    if (!readExactly(fd, payload.data(), length)) return false;
    record = amf3::decode(payload);
    return true;
}

std::optional<Value> Link::receive(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
        heartbeatIfDue();
        pollfd watched[2] = {{listener_, POLLIN, 0}, {open_, POLLIN, 0}};
        // Waits at most 100 ms at a time, so that heartbeats and the deadline are looked at even
        // when nothing arrives.
        if (poll(watched, open_ >= 0 ? 2 : 1, 100) <= 0) continue;
        // The open connection comes first: its waiting frames are read before a new connection may
        // replace it. A hangup is handled here as well, as the failing read then closes the
        // descriptor.
        if (open_ >= 0 && (watched[1].revents & (POLLIN | POLLHUP)) != 0) {
            Value record;
            if (readFrame(open_, record)) {
                if (record["type"] == "heartbeat") continue;
                return record;
            }
            close(open_);
            open_ = -1;
            continue;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            if (open_ >= 0) close(open_);
            // Only one incoming connection is kept. If accept() fails, its -1 leaves `open_`
            // marked as having none.
            open_ = accept(listener_, nullptr, nullptr);
        }
    }
    return std::nullopt;
}

}  // namespace quorin::console
