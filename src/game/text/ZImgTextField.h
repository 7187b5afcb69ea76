#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

/// A short text, such as the combo count, written with a library's pictures of its characters and fitted to
/// the height of an area. The next scene change disposes it.
class ZImgTextField : public Sprite {
public:
    /// `ao` is the area {x, y, w, h}. A character's picture or clip is named `prefix` + the character, in
    /// `libObj` or else in the library "effect".
    void construct(const Value& ao, const Value& libObj = {}, std::string_view prefix = "_");
    void dispose() override;

    const MaybeText& text() const { return text_; }
    void setText(const Value& text);

    // These two count from the next text on.

    int letterSpacing = 0;
    /// "right", or anything else for left.
    std::string align;

private:
    Ref<DisplayObject> makeGlyph(const std::string& character) const;

    MaybeText text_;
    Value ao_;
    Value libObj_;
    std::string prefix_;
};

}  // namespace quorin
