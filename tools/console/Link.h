#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "runtime/Value.h"

namespace quorin::console {

/// This program's end of the same-machine link to a running game: it listens under the designer tool's
/// name, and sends records to the game's socket.
class Link {
public:
    /// The id under which the game knows this program.
    static constexpr const char* kAppId = "app#com.velkor.quorin.vandrelkit";

    /// Throws when the name is taken.
    Link(const std::string& folder, const std::string& gameAppId, std::string name);
    ~Link();

    /// Heartbeat and the user record, so that the game can answer.
    void announce();
    void send(const Value& record);
    /// The next record the game sends, or none when `wait` passes first. Heartbeats are kept alive meanwhile.
    std::optional<Value> receive(std::chrono::milliseconds wait);

    const std::string& name() const { return name_; }

private:
    void heartbeatIfDue();
    bool readFrame(int fd, Value& record);

    std::string ownPath_;
    std::string gamePath_;
    std::string name_;
    int listener_ = -1;
    /// The game's connection to this program.
    int open_ = -1;
    std::chrono::steady_clock::time_point lastBeat_{};
};

}  // namespace quorin::console
