/*
 * Answers questions about the machine through SDL, the kernel's /proc lists and the settings, with
 * fixed figures where no monitor can be asked. It also opens web pages and restarts the program in
 * two steps: relaunchOnExit only sets a flag, and relaunch does the work. processCpuUsage
 * remembers its last call, so all its callers share one measuring interval.
 */
#include "platform/input/System.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/gpu/Window.h"
#include "platform/storage/Settings.h"
#include "platform/time/Clock.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"

namespace quorin::System {
namespace {

constexpr Point kPlainResolution{1920, 1080};
constexpr double kPlainDpi = 96;

std::function<bool(const std::string&)> browser;
bool wantsRelaunch = false;
double lastBusyMs = 0;
// Set when the program loads, so the first call to processCpuUsage measures from about then.
double lastAskedMs = Clock::stopwatch();

/// -1 when the window is not on screen.
int monitor() {
    const Window& window = Window::instance();
    return window.isOnScreen() ? SDL_GetWindowDisplayIndex(window.handle()) : -1;
}

/// A figure from one of the kernel's "Name: 123 kB" lists; 0 when it is not there.
double bytesListed(const char* file, std::string_view name) {
    std::ifstream list(file);
    // A line "RssAnon: 2048 kB" becomes 2048 * 1024 = 2097152 bytes.
    for (std::string line; std::getline(list, line);)
        if (line.starts_with(name)) return givenOr(parseFloat(line.substr(name.size())), 0) * 1024;
    return 0;
}

bool isWebAddress(const std::string& address) {
    const auto startsWith = [&](std::string_view scheme) {
        return SDL_strncasecmp(address.c_str(), scheme.data(), scheme.size()) == 0;
    };
    // As an unsigned char, a UTF-8 byte above 127 does not turn negative and pass for a control
    // character.
    const auto isControl = [](unsigned char c) { return c < ' '; };
    return (startsWith("http://") || startsWith("https://")) && std::ranges::none_of(address, isControl);
}

}  // namespace

std::string_view currentOS() {
    const std::string description = text::toLower(Settings::current().osName());
    // The first match in this order wins, and a name that matches none counts as windows.
    for (const std::string_view known : {"linux", "windows", "iphone", "mac os"}) {
        if (text::contains(description, known)) return known;
    }
    return "windows";
}

void relaunchOnExit() {
    wantsRelaunch = true;
}

bool isRelaunchWanted() {
    return wantsRelaunch;
}

void relaunch(char* const* argv) {
    // The connection to the display must not outlive this process, or its window would.
    close_range(STDERR_FILENO + 1, UINT_MAX, CLOSE_RANGE_CLOEXEC);
    // This path names the running program whatever argv holds. execv returns only when it fails,
    // and the descriptors, merely marked to close on success, are then still open.
    execv("/proc/self/exe", argv);
    fail("The game cannot start itself again: {}", std::strerror(errno));
}

Point screenResolution() {
    SDL_DisplayMode mode;
    if (monitor() < 0 || SDL_GetDesktopDisplayMode(monitor(), &mode) != 0) return kPlainResolution;
    return {static_cast<double>(mode.w), static_cast<double>(mode.h)};
}

double screenDpi() {
    float dpi = 0;
    if (monitor() < 0 || SDL_GetDisplayDPI(monitor(), nullptr, &dpi, nullptr) != 0) return kPlainDpi;
    return dpi > 0 ? dpi : kPlainDpi;
}

double privateMemory() {
    return bytesListed("/proc/self/status", "RssAnon:");
}

double freeMemory() {
    return bytesListed("/proc/meminfo", "MemAvailable:");
}

double processCpuUsage() {
    const double busyMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    const double nowMs = Clock::stopwatch();
    const double busy = busyMs - std::exchange(lastBusyMs, busyMs);
    const double passed = nowMs - std::exchange(lastAskedMs, nowMs);
    // The processor time of all threads is summed, so 150 ms of work within 100 ms gives 150. Two
    // calls at the same moment give 0 instead of a division by zero.
    return passed > 0 ? 100 * busy / passed : 0;
}

bool openInBrowser(const std::string& address) {
    if (!isWebAddress(address)) {
        report("openInBrowserErr:not a web address: " + address);
        return false;
    }
    // A replacement gets only addresses that passed the check above.
    if (browser) return browser(address);

    // The address travels as one argument of the desktop's opener; no shell sees it.
    const bool opened = SDL_OpenURL(address.c_str()) == 0;
    if (!opened) report(std::string("openInBrowserErr:") + SDL_GetError());
    return opened;
}

void setBrowser(std::function<bool(const std::string& address)> open) {
    browser = std::move(open);
}

}  // namespace quorin::System
