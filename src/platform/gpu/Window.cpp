#include "platform/gpu/Window.h"

#include "platform/gpu/GpuContext.h"
#include "runtime/Error.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <string_view>

namespace quorin {
namespace {

constexpr const char* kOffScreenDriver = "offscreen";

/// Where there is no display SDL falls back on a driver that shows nothing.
bool showsNothing(std::string_view driver) {
    return driver == kOffScreenDriver || driver == "dummy" || driver == "evdev";
}

bool environmentAsksForOffScreen() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == kOffScreenDriver;
}

void startVideo(bool offScreen) {
    // SDL turns Ctrl+C into an event, and off screen nobody reads those.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offScreen ? "1" : "0");
    if (offScreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kOffScreenDriver, SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (started && (offScreen || !showsNothing(SDL_GetCurrentVideoDriver()))) return;

    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (offScreen) fail("Cannot draw off screen: {}", SDL_GetError());
    fail("There is no display to open a window on. Start the game from a desktop session, or set DISPLAY.");
}

void askForOpenGlEs3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    // Frames are drawn elsewhere and only copied to the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

Window& Window::instance() {
    static Window window;
    return window;
}

void Window::open(const Options& options) {
    options_ = options;
    options_.offScreen |= environmentAsksForOffScreen();
    if (options_.offScreen && !onScreen_) return;

    // A context belongs to its window, so one that is running has to move.
    const bool wasRunning = GpuContext::isRunning();
    if (wasRunning) GpuContext::lose();
    destroyHandle();
    std::exception_ptr failure;
    try {
        if (!options_.offScreen) {
            createHandle(options_);
            GpuContext::device();
        }
    } catch (const Error&) {
        failure = std::current_exception();
        destroyHandle();
    }
    if (wasRunning) GpuContext::restore();
    if (failure) std::rethrow_exception(failure);
}

int Window::width() const {
    int width = options_.width;
    if (onScreen_) SDL_GL_GetDrawableSize(handle_, &width, nullptr);
    return std::max(width, 1);
}

int Window::height() const {
    int height = options_.height;
    if (onScreen_) SDL_GL_GetDrawableSize(handle_, nullptr, &height);
    return std::max(height, 1);
}

void Window::setSize(int width, int height) {
    options_.width = width;
    options_.height = height;
    if (onScreen_) SDL_SetWindowSize(handle_, width, height);
}

void Window::createHandle(const Options& options) {
    startVideo(options.offScreen);
    askForOpenGlEs3();
    const Uint32 flags = SDL_WINDOW_OPENGL | (options.offScreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    handle_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!handle_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("Cannot open a window with OpenGL ES 3: {}", reason);
    }
    onScreen_ = !options.offScreen;
}

void Window::destroyHandle() {
    if (!handle_) return;
    SDL_DestroyWindow(handle_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    handle_ = nullptr;
    onScreen_ = false;
}

void Window::createContext() {
    if (!handle_) createHandle({.width = 1, .height = 1, .offScreen = true});
    context_ = SDL_GL_CreateContext(handle_);
    if (!context_) fail("This machine offers no OpenGL ES 3: {}", SDL_GetError());
    // The event loop paces the frames, whatever the monitor's rate is.
    if (onScreen_) SDL_GL_SetSwapInterval(0);
}

void Window::destroyContext() {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(handle_);
}

}  // namespace quorin
