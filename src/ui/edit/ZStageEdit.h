#pragma once

#include "platform/font/TextFormat.h"
#include "ui/edit/EditBox.h"

namespace quorin {

class TextInput;

/// A bare line of input, whose control exists only while it is on the stage. The text and the settings are
/// kept in between.
class ZStageEdit : public EditBox {
public:
    void construct();

    std::string text() const;
    void setText(std::string_view text);
    /// 0 for no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int maxChars);
    const MaybeText& restrict() const { return restrict_; }
    void setRestrict(const MaybeText& pattern);
    /// Its font, size, colour and weight count. With none, or the size 0, the text is as large as the box
    /// allows.
    const std::optional<TextFormat>& defaultTextFormat() const { return ztf_; }
    void setDefaultTextFormat(const std::optional<TextFormat>& format);

private:
    void showControl() override;
    void hideControl() override;
    void placeControl(const Rect& box) override;
    void applySettings();

    Ref<TextInput> control_;
    std::string catchTxt_;
    int maxChars_ = 0;
    MaybeText restrict_;
    std::optional<TextFormat> ztf_;
};

}  // namespace quorin
