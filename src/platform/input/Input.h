#pragma once

#include "platform/geometry/Point.h"
#include "platform/input/KeyEvent.h"
#include "runtime/Number.h"

namespace quorin {

/// The one door through which the player's actions come in: the window calls it, and so do tests and
/// drivers. Each call raises its events before it returns, and logs what a listener throws.
///
/// Points are in the space of the `NativeStage`; `Screen::toNative` gives one for a point of the game.
class Input {
public:
    /// The finger that the mouse counts as.
    static constexpr int kMouse = 0;

    Input() = delete;

    static void touchBegin(Point at, int finger = kMouse);
    static void touchMove(Point at, int finger = kMouse);
    static void touchEnd(Point at, int finger = kMouse);
    /// Down and up again.
    static void tap(Point at);
    /// The mouse moves with no button down.
    static void hover(Point at);
    /// When a finger or the mouse last went down, and the time before that, on the game's clock; NaN for
    /// none yet.
    static double lastTouchBeganAt();
    static double touchBeganBeforeAt();
    /// Positive away from the player.
    static void wheel(int notches);

    /// Codes are those of `KeyCode`. A key that is held sends `keyDown` again and again. `wentAt` is the
    /// event's `time`, for a key that went some time before it was read; NaN for now.
    static void keyDown(int keyCode, KeyModifiers modifiers = {}, double wentAt = kNaN);
    static void keyUp(int keyCode, KeyModifiers modifiers = {}, double wentAt = kNaN);
    /// Down and up again.
    static void pressKey(int keyCode, KeyModifiers modifiers = {});
    /// Whether the key went down and has not come up yet.
    static bool isKeyHeld(int keyCode);

    /// These three reach only a display that has the focus.
    static void typeText(std::string_view text);
    static void compose(std::string_view text, int caret);
    static void openSoftKeyboard();

    /// The window comes to the front or leaves it. Saying the same twice does nothing.
    static void activate();
    static void deactivate();
    /// The player drags the window to another size, in pixels.
    static void resizeWindow(int width, int height);
    /// The player closes the window. The game is deactivated first, which is its cue to save.
    static void closeWindow();

private:
    static void dispatchKey(Key type, int keyCode, KeyModifiers modifiers, double wentAt);
    static void dispatchToFocus(const Ref<Event>& event);
};

}  // namespace quorin
