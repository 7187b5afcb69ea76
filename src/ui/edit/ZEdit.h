#pragma once

#include "platform/font/TextInput.h"
#include "ui/edit/EditBox.h"

namespace quorin {

/// A field in which the player types a line, with a grey hint while it is empty. Its text is as large as its
/// box allows. On an Android phone the whole view moves so that the soft keyboard does not cover it.
class ZEdit : public EditBox {
public:
    void construct();
    void dispose() override;

    std::string text() const { return input->text(); }
    void setText(std::string_view text);
    /// The hint.
    const std::string& tip() const { return tipStr_; }
    void setTip(std::string_view tip);

    const TextFormat& defaultTextFormat() const { return input->defaultTextFormat(); }
    void setDefaultTextFormat(const TextFormat& format);
    int maxChars() const { return input->maxChars(); }
    void setMaxChars(int maxChars) { input->setMaxChars(maxChars); }
    /// The characters and ranges that can be typed, such as "A-Z a-z 0-9".
    const MaybeText& restrict() const { return input->restrict(); }
    void setRestrict(const MaybeText& pattern) { input->setRestrict(pattern); }
    bool displayAsPassword() const { return input->displayAsPassword(); }
    void setDisplayAsPassword(bool isMasked) { input->setDisplayAsPassword(isMasked); }

    /// The control itself, for its keys and its `Event::CHANGE`.
    const Ref<TextInput> input = make<TextInput>();

private:
    void showControl() override;
    void hideControl() override;
    void placeControl(const Rect& box) override;
    void matchTipToInput();
    void showTip(bool isShown);

    void focusInHandle() { showTip(false); }
    void focusOutHandle();
    void raiseView();
    void lowerView();

    std::string tipStr_;
    Ref<TextField> tipField_;
    /// The format that the typed text was last given.
    std::optional<TextFormat> appliedFormat_;
    /// The view was moved for this field.
    bool isActive_ = false;
};

}  // namespace quorin
