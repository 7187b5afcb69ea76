#pragma once

#include "platform/display/Stage.h"

namespace quorin {

/// The whole window, as a second display tree that is drawn over the game's `Screen`: the splash, status
/// lines, text controls and developer tools. It is there before any screen and outlives them all.
///
/// It hears every key (`KeyEvent`) and every touch (`TouchEvent`) first. A touch on a display of its own that
/// listens for touches or takes text stays with it; any other goes on to the screen.
class NativeStage : public Stage {
public:
    /// The window came to the front, or left it. Keys and touches are let go before it leaves.
    static constexpr Key EVENT_ACTIVATE = "activate";
    static constexpr Key EVENT_DEACTIVATE = "deactivate";
    /// The data is the number of notches, positive away from the player; `pointer()` tells where.
    static constexpr Key EVENT_WHEEL = "mouseWheel";

    static const Ref<NativeStage>& instance();

    /// Opens the real window, takes input from it and paints it every frame from now on.
    /// Throws an error that says so plainly when there is no display.
    void openWindow(const std::string& title, double width, double height);

    // The stage takes the new size at once, and raises `EVENT_RESIZE` in the next frame. When the player
    // resizes the window it does so only while there is no screen: the game lays itself out just once, so
    // from then on the whole picture is scaled to fit.

    void setWindowSize(double width, double height);
    bool isFullScreen() const { return windowedSize_.has_value(); }
    void setFullScreen(bool fullScreen);
    /// From its own space to the window's pixels.
    Matrix toWindow() const;

    bool isActive() const { return isActive_; }
    /// Where the mouse or a finger was last.
    Point pointer() const { return pointer_; }

    /// The display that gets keys and typed text first, or null. One that leaves this stage loses it.
    /// The system's input method is on exactly while that display `takesText`, so it never eats game keys.
    const Ref<DisplayObject>& focus() const { return focus_; }
    void setFocus(const Ref<DisplayObject>& display);

    /// A container in this stage's space that is drawn under the screen, and shows where that is hidden.
    const Ref<Sprite>& videoPlane() const { return videoPlane_; }

    /// Draws the video plane, the screen and this stage now. Without a window nothing else draws, so a
    /// screenshot is `paint()` and then `Painter::readFrame`.
    void paint();
    bool paintsEveryFrame = false;

private:
    friend class Input;
    friend class WindowSystem;

    void beginFrame(double seconds);
    void endFrame();
    void resize(double width, double height);
    void followWindow();
    void followFocus();

    Ref<Sprite> videoPlane_ = make<Sprite>();
    Ref<DisplayObject> focus_;
    Point pointer_;
    /// The window's size when it was last looked at.
    Point windowSize_;
    /// The size to go back to, while it fills the monitor.
    std::optional<Point> windowedSize_;
    bool isActive_ = true;
    bool owesResizeEvent_ = false;
    /// The window does not show the present picture, even if that stands still.
    bool needsPaint_ = true;
};

}  // namespace quorin
