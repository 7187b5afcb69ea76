/*
 * Starts another program on one end of a socket pair, which serves as both its standard input and
 * output, and trades lines with it over the other end. When readLine() answers none, isSilent()
 * tells a child that is merely slow from one that has closed its end. endState() waits for the
 * exit and reaps the child, after which the destructor no longer kills it.
 */
#include "scenarios/driver/Child.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <fmt/format.h>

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
        // The copies do not inherit close-on-exec, so they outlive execv while both original ends
        // close.
        dup2(ends[1], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(EXIT_FAILURE);
    }
    // With this copy gone, the child's exit closes its end for good and readLine() meets the end
    // of the stream.
    close(ends[1]);
    socket_ = ends[0];
}

Child::~Child() {
    if (!isReaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(socket_);
}

void Child::writeLine(const std::string& line) {
    const std::string whole = line + "\n";
    // Without MSG_NOSIGNAL, a line to a child that has gone would raise SIGPIPE and end the
    // driver.
    send(socket_, whole.data(), whole.size(), MSG_NOSIGNAL);
}

std::optional<std::string> Child::readLine(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const bool isPatient = patience != std::chrono::milliseconds::max();
    const auto deadline = isPatient ? Clock::now() + patience : Clock::time_point::max();
    isSilent_ = false;
    std::string line;
    while (true) {
        if (isPatient) {
            // Worked out anew for every byte, so the patience covers the whole line and not each
            // pause in it.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{.fd = socket_, .events = POLLIN, .revents = 0};
            const int got = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
            if (got < 0 && errno == EINTR) continue;
            if (got == 0) {
                isSilent_ = true;
                return std::nullopt;
            }
        }
        char c;
        if (read(socket_, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}

std::string Child::endState() {
    int status = 0;
    if (!isReaped_ && waitpid(pid_, &status, 0) == pid_) {
        isReaped_ = true;
        endState_ = WIFSIGNALED(status) ? fmt::format("signal {}", WTERMSIG(status))
                                        : fmt::format("exit {}", WEXITSTATUS(status));
    }
    return endState_;
}

}  // namespace quorin::play
