#pragma once

struct SDL_Window;

namespace quorin::windowloss {

/// Takes the errors that the X server raises about the window once it has been destroyed from outside,
/// which Xlib's own handler answers by ending the process on the spot, and notes instead that the window is
/// gone. Does nothing for a window of any other video driver.
void watch(SDL_Window* handle);
/// Whether the X server has said that the watched window no longer exists.
bool isGone();
/// The window is being closed by the game itself.
void forget();

}  // namespace quorin::windowloss
