#pragma once

#include <string>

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

    static Window& instance();

    /// Throws an error that says so plainly when there is no display or no OpenGL ES 3.
    void open(const Options& options);
    bool isOnScreen() const { return onScreen_; }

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
    void destroyHandle();

    SDL_Window* handle_ = nullptr;
    void* context_ = nullptr;
    bool onScreen_ = false;
    Options options_;
};

}  // namespace quorin
