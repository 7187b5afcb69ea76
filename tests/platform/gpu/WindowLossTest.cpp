#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/gpu/Painter.h"
#include "platform/gpu/Window.h"
#include "support/GameTest.h"
#include "support/runner/Leaks.h"

// Last, since Xlib's names are macros.
#include <SDL_syswm.h>

extern char** environ;

namespace quorin::test {
namespace {

/// An X server of its own, on the first free display, for as long as the test holds it.
class XServer {
public:
    XServer() {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        const std::string fd = std::to_string(pipe[1]);
        const char* args[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "640x480x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        char number[16] = {};
        const ssize_t got = pid_ ? read(pipe[0], number, sizeof number - 1) : 0;
        close(pipe[0]);
        if (got > 0) name_ = ":" + std::to_string(std::stoi(number));
    }
    ~XServer() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    /// Empty when it could not be started.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

void drawFrame() {
    Painter& painter = Painter::instance();
    painter.beginFrame(0x203040);
    painter.endFrame();
    SDL_PumpEvents();
}

using WindowLossTest = GameTest;

TEST_F(WindowLossTest, AWindowDestroyedFromOutsideIsNotedAndNothingMoreIsShownInIt) {
    const XServer server;
    if (server.name().empty()) GTEST_SKIP() << "no X server to open a window on";
    setenv("DISPLAY", server.name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    Window& window = Window::instance();
    {
        // The X video driver's start asks the system bus for the screen saver and input methods, and that
        // library loses a buffer in a connection which it keeps to itself.
        const LeaksIgnored lostByTheBus;
        window.open({.title = "loss", .width = 320, .height = 240});
    }
    ASSERT_TRUE(window.isOnScreen());
    drawFrame();
    EXPECT_FALSE(window.isGone());

    // As a tool that closes a window by force does, from a connection of its own.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window.handle(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* outside = XOpenDisplay(server.name().c_str());
    ASSERT_TRUE(outside);
    XDestroyWindow(outside, info.info.x11.window);
    XSync(outside, False);
    XCloseDisplay(outside);

    // Xlib's own answer to the errors that follow ends the process.
    for (int i = 0; i < 20 && !window.isGone(); ++i) drawFrame();
    EXPECT_TRUE(window.isGone());
    drawFrame();
}

}  // namespace
}  // namespace quorin::test
