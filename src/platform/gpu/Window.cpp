#include "platform/gpu/Window.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/WindowLoss.h"
#include "runtime/Error.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

/// The part of the window's screen, or else of the first one, that windows may take; empty when unknown.
Rect usableArea(SDL_Window* handle) {
    const int display = handle ? std::max(SDL_GetWindowDisplayIndex(handle), 0) : 0;
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) return {};
    return {static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.w),
            static_cast<double>(area.h)};
}

/// None where the window system does not tell, as before the window shows or without a window manager.
Window::Frame frameOf(SDL_Window* handle) {
    Window::Frame frame;
    if (SDL_GetWindowBordersSize(handle, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return {};
    return frame;
}

Rect outerRect(SDL_Window* handle, const Window::Frame& frame) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(handle, &x, &y);
    SDL_GetWindowSize(handle, &width, &height);
    return Rect::fromEdges(x - frame.left, y - frame.top, x + width + frame.right, y + height + frame.bottom);
}

}  // namespace

Rect Window::place(int width, int height, const Rect& usable, const Frame& frame) {
    const double roomW = usable.width - frame.left - frame.right;
    const double roomH = usable.height - frame.top - frame.bottom;
    if (usable.isEmpty() || roomW < 1 || roomH < 1 || width < 1 || height < 1) {
        return {usable.x, usable.y, static_cast<double>(width), static_cast<double>(height)};
    }
    double fittedW = width;
    double fittedH = height;
    if (width > roomW || height > roomH) {
        // The side that meets the screen's edge first takes all the room, the other what the shape leaves.
        const bool isWidthBound = width * roomH > height * roomW;
        fittedW = isWidthBound ? roomW : std::max(std::floor(width * roomH / height), 1.0);
        fittedH = isWidthBound ? std::max(std::floor(height * roomW / width), 1.0) : roomH;
    }
    const double x = usable.x + frame.left + std::floor((roomW - fittedW) / 2);
    const double y = usable.y + frame.top + std::floor((roomH - fittedH) / 2);
    return {x, y, fittedW, fittedH};
}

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
    if (onScreen_) fitOnScreen(width, height);
}

void Window::fitOnScreen(int width, int height) {
    const Rect usable = usableArea(handle_);
    const Frame frame = frameOf(handle_);
    const Rect fitted = place(width, height, usable, frame);
    SDL_SetWindowSize(handle_, static_cast<int>(fitted.width), static_cast<int>(fitted.height));
    if (usable.isEmpty() || usable.containsRect(outerRect(handle_, frame))) return;
    SDL_SetWindowPosition(handle_, static_cast<int>(fitted.x), static_cast<int>(fitted.y));
}

void Window::createHandle(const Options& options) {
    startVideo(options.offScreen);
    askForOpenGlEs3();
    const Uint32 flags = SDL_WINDOW_OPENGL | (options.offScreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    // A window larger than the screen would open with its edges, and the controls along them, off it. Its
    // frame is known only once it shows, so it is fitted again then.
    const Rect usable = options.offScreen ? Rect{} : usableArea(nullptr);
    const Rect fitted = place(options.width, options.height, usable, {});
    const bool isPlaced = !usable.isEmpty();
    handle_ = SDL_CreateWindow(options.title.c_str(),
                               isPlaced ? static_cast<int>(fitted.x) : SDL_WINDOWPOS_CENTERED,
                               isPlaced ? static_cast<int>(fitted.y) : SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(fitted.width), static_cast<int>(fitted.height), flags);
    if (!handle_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("Cannot open a window with OpenGL ES 3: {}", reason);
    }
    onScreen_ = !options.offScreen;
    if (!onScreen_) return;
    fitOnScreen(options.width, options.height);
    windowloss::watch(handle_);
}

void Window::destroyHandle() {
    if (!handle_) return;
    SDL_DestroyWindow(handle_);
    // A window destroyed from outside still has its last errors on their way.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    windowloss::forget();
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

bool Window::isGone() const {
    return windowloss::isGone();
}

void Window::swapBuffers() {
    if (!isGone()) SDL_GL_SwapWindow(handle_);
}

}  // namespace quorin
