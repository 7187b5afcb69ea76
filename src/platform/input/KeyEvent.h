#pragma once

#include "platform/input/KeyCode.h"
#include "runtime/Event.h"

namespace quorin {

/// The keys that were held along with another.
struct KeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

/// A key went down, repeats, or came up. It is raised on the display that has the focus and bubbles to the
/// `NativeStage`; unless stopped, it then goes to the stage of the running screen. The data is the key code.
class KeyEvent : public Event {
public:
    static constexpr Key KEY_DOWN = "keyDown";
    static constexpr Key KEY_UP = "keyUp";

    KeyEvent(Key type, int code, KeyModifiers held, double wentAt)
        : Event(type, true, code),
          keyCode(code),
          ctrlKey(held.ctrl),
          altKey(held.alt),
          shiftKey(held.shift),
          time(wentAt) {}

    bool isDown() const { return type.key() == KEY_DOWN; }

    /// See `KeyCode`.
    const int keyCode;
    const bool ctrlKey;
    const bool altKey;
    const bool shiftKey;
    /// The earliest moment on the game clock at which the key can have gone down or come up. The clock stands
    /// still through a turn of the loop, so a key that waited in the window's queue through a long one went
    /// at some time after the queue was read before: that time, not now.
    const double time;
};

/// Characters for the display that has the focus. They are the data too.
class TextInputEvent : public Event {
public:
    /// Typed, or chosen in the input method; this ends any composition.
    static constexpr Key TEXT_INPUT = "textInput";
    /// What the input method shows so far, in place of what it showed before; empty when it gives up.
    static constexpr Key COMPOSITION = "textComposition";

    TextInputEvent(Key type, std::string characters, int caretAt = 0)
        : Event(type, true, characters), text(std::move(characters)), caret(caretAt) {}

    const std::string text;
    /// How many characters of a composition stand before its caret.
    const int caret;
};

}  // namespace quorin
