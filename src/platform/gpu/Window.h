#pragma once

#include <string>

#include "platform/geometry/Rect.h"

struct SDL_Window;

namespace quorin {

/// The one window, in which frames are shown.
///
/// Until `open` is called, and when it is opened off screen, there is only a size: frames are drawn
/// and can be read back, but nothing is shown and no display is needed.
class Window {
public:
    struct Options {
        std::string title;
        int width = 960;
        int height = 540;
        /// SDL_VIDEODRIVER=offscreen in the environment has the same effect.
        bool offScreen = false;
    };

    /// How thick a window's frame is on each side, in screen points.
    struct Frame {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    static Window& instance();

    /// Where a window that asks for `width` by `height` opens within `usable`, the part of the screen that
    /// windows may take: at that size where it fits there with its frame, else as large as fits in the same
    /// shape, and centred there, frame and all. The answer is the window's inside. An empty `usable` (a
    /// screen that cannot be asked) leaves the size alone.
    static Rect place(int width, int height, const Rect& usable, const Frame& frame);

    /// Throws an error that says so plainly when there is no display or no OpenGL ES 3.
    void open(const Options& options);
    bool isOnScreen() const { return onScreen_; }
    /// Whether the display has destroyed the window from outside, as closing it by force does: nothing
    /// more is shown, and the game should end.
    bool isGone() const;

    /// In pixels. On screen the player may change it at any time.
    int width() const;
    int height() const;
    void setSize(int width, int height);

    /// For input; null off screen until something has been drawn.
    SDL_Window* handle() const { return handle_; }

private:
    friend class GpuContext;

    /// Makes a new OpenGL context current, with an unseen window for it if there is none.
    void createContext();
    void destroyContext();
    void swapBuffers();

    void createHandle(const Options& options);
    /// Sizes the window as `place` says for its screen, and moves it there when it does not lie inside.
    void fitOnScreen(int width, int height);
    void destroyHandle();

    SDL_Window* handle_ = nullptr;
    void* context_ = nullptr;
    bool onScreen_ = false;
    Options options_;
};

}  // namespace quorin
