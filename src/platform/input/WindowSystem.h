#pragma once

#include <optional>

#include "platform/geometry/Rect.h"

union SDL_Event;

namespace quorin {

/// The desktop's side of input: turns the window's events into calls of `Input`, and passes on what the
/// native stage asks of the desktop. Without a window on screen those requests do nothing.
class WindowSystem {
public:
    WindowSystem() = delete;

    /// Reads the window's events in every turn of the loop from now on.
    static void start();
    /// Passes on what the window has queued since the last read.
    static void poll();
    static void translate(const SDL_Event& event);

    /// Turns typed text and the input method on for a box, in the window's pixels, or off.
    static void setTextBox(const std::optional<Rect>& box);
    static void setHandCursor(bool hand);
    static void setFullScreen(bool fullScreen);

private:
    static void translateWindowEvent(int kind);
};

}  // namespace quorin
