#pragma once

#include "platform/font/LineEditor.h"
#include "platform/font/TextField.h"

namespace quorin {

class KeyEvent;
class TextInputEvent;
class TouchEvent;

/// A field in which the player types one line. It works on the native stage, where a touch gives it the
/// focus.
///
/// It raises `Event::CHANGE` when the player has changed the text, and the key and focus events of any
/// display. Its own listeners hear every key, but of the keys that go down only Enter, Back and the function
/// keys travel further: typing a name must not steer the hero.
class TextInput final : public TextField {
public:
    TextInput();
    void dispose() override;

    /// Without what the input method is still composing.
    std::string text() const override { return editor_.text(); }
    /// The limits hold for typing only. The whole text takes the default format.
    void setText(std::string_view text) override;
    void setHtmlText(std::string_view markup) override;

    /// See `LineEditor`.
    int maxChars() const { return editor_.maxChars; }
    void setMaxChars(int maxChars) { editor_.maxChars = maxChars; }
    const MaybeText& restrict() const { return editor_.restrict; }
    void setRestrict(MaybeText pattern) { editor_.restrict = std::move(pattern); }

    /// Shows a star for each character, and lets none be copied.
    bool displayAsPassword() const { return displayAsPassword_; }
    void setDisplayAsPassword(bool displayAsPassword);
    /// One that is not editable only shows its text, and gives up the focus.
    bool isEditable() const { return isEditable_; }
    void setEditable(bool isEditable);

    bool hasFocus() const;
    int caretIndex() const { return editor_.caret(); }
    int selectionBegin() const { return editor_.selectionBegin(); }
    int selectionEnd() const { return editor_.selectionEnd(); }
    void setSelection(int anchor, int caret);

    bool takesText() const override { return isEditable_ && !isDisposed(); }

private:
    void keyHandle(const KeyEvent& event);
    bool runShortcut(const KeyEvent& event);
    bool runEditingKey(const KeyEvent& event);
    bool copy();
    void textHandle(const TextInputEvent& event);
    void compositionHandle(const TextInputEvent& event);
    void touchHandle(const TouchEvent& event);
    void focusHandle();
    void releaseFocus();

    void afterEdit(bool hasChanged);
    void refresh();
    /// In the text as it is shown, composition included.
    int shownCaret() const;
    Rect spanBounds(int begin, int end) const;
    void scrollToCaret();
    void renderText(Painter& painter) override;

    LineEditor editor_;
    /// What the input method shows in place of the selection, and the units of it before its caret.
    std::string composition_;
    int compositionCaret_ = 0;
    bool displayAsPassword_ = false;
    bool isEditable_ = true;
    /// When the caret last began a blink; it stays lit while the player types.
    double blinkStart_ = 0;
    double lastTapTime_ = 0;
    int lastTapIndex_ = 0;
};

}  // namespace quorin
