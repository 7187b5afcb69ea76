#pragma once

#include <functional>
#include <string>

#include "platform/geometry/Point.h"

/// What the game asks of the device that it runs on.
namespace quorin::System {

/// "linux" (which means an Android phone), "windows", "iphone" or "mac os".
std::string_view currentOS();

/// Asks for the program to be started again once its event loop has ended.
void relaunchOnExit();
bool isRelaunchWanted();
/// Replaces this process by a fresh one with the same command line. Throws when it cannot.
[[noreturn]] void relaunch(char* const* argv);

/// Of the monitor that shows the window. Without one they are the same on every machine.
Point screenResolution();
double screenDpi();

/// In bytes: what this process holds, and what the machine could still give.
double privateMemory();
double freeMemory();
/// The percentage of one processor that this process has used since the last call.
double processCpuUsage();

/// Shows a web page in the player's browser. Anything but an http or https address is logged and refused,
/// since the system would just as readily start a program with it.
bool openInBrowser(const std::string& address);
/// Puts something else in the browser's place; null brings it back.
void setBrowser(std::function<bool(const std::string& address)> open);

}  // namespace quorin::System
