#include "scenarios/driver/Child.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "runtime/Error.h"

namespace quorin::play {

Child::Child(const std::vector<std::string>& commandLine) {
    std::vector<char*> argv;
    for (const std::string& argument : commandLine) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0 || (pid_ = fork()) < 0) {
        fail("cannot start {}", commandLine[0]);
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(EXIT_FAILURE);
    }
    close(ends[1]);
    socket_ = ends[0];
}

Child::~Child() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(socket_);
}

void Child::writeLine(const std::string& line) {
    const std::string whole = line + "\n";
    send(socket_, whole.data(), whole.size(), MSG_NOSIGNAL);
}

std::optional<std::string> Child::readLine() {
    std::string line;
    for (char c; read(socket_, &c, 1) == 1; line += c) {
        if (c == '\n') return line;
    }
    return std::nullopt;
}

}  // namespace quorin::play
