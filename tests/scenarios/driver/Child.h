#pragma once

#include <sys/types.h>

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
    /// None once the process has ended.
    std::optional<std::string> readLine();

private:
    pid_t pid_;
    int socket_;
};

}  // namespace quorin::play
