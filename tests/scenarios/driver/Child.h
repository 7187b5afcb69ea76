#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quorin::play {

/// Another process, spoken to in lines through its standard input and output. It is killed with this object.
class Child {
public:
    explicit Child(const std::vector<std::string>& commandLine);
    Child(const Child&) = delete;
    ~Child();

    void writeLine(const std::string& line);
    /// None once the process has ended, or when no whole line came within `patience` of the wall clock.
    std::optional<std::string> readLine(
        std::chrono::milliseconds patience = std::chrono::milliseconds::max());
    /// Whether the last read ran out of patience.
    bool isSilent() const { return isSilent_; }
    /// How a process that has ended ended: "exit 0", "signal 6".
    std::string endState();

private:
    pid_t pid_;
    int socket_;
    bool isSilent_ = false;
    bool isReaped_ = false;
    std::string endState_ = "unknown";
};

}  // namespace quorin::play
