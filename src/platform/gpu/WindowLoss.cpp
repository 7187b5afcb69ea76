#include "platform/gpu/WindowLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

// Xlib's names are macros and global types, so they stay in this file.

namespace quorin::windowloss {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

std::atomic<XID> watched = 0;
std::atomic<bool> gone = false;
XErrorHandler previous = nullptr;

bool isAboutTheWindow(const XErrorEvent& error) {
    if (error.error_code != BadWindow && error.error_code != BadDrawable) return false;
    // Once it has gone, what SDL made inside it has gone with it.
    return error.resourceid == watched || gone;
}

int onError(Display* display, XErrorEvent* error) {
    if (watched != 0 && isAboutTheWindow(*error)) {
        gone = true;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

#endif

}  // namespace

void watch(SDL_Window* handle) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!handle || !SDL_GetWindowWMInfo(handle, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gone = false;
    watched = info.info.x11.window;
    const XErrorHandler before = XSetErrorHandler(onError);
    if (before != onError) previous = before;
#else
    (void)handle;
#endif
}

bool isGone() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return gone;
#else
    return false;
#endif
}

void forget() {
#if defined(SDL_VIDEO_DRIVER_X11)
    watched = 0;
    gone = false;
#endif
}

}  // namespace quorin::windowloss
