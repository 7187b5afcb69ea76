#pragma once

#include "platform/font/TextFormat.h"

#include <string>
#include <vector>

namespace quorin {

/// Characters, each with its format. Positions count UTF-16 units; every kind of line end becomes "\n".
class StyledText {
public:
    StyledText() = default;
    StyledText(std::string_view text, const TextFormat& format) { append(text, format); }

    /// Reads the basic markup: `font` (color, size, face, letterSpacing), `b`, `i`, `u`, `br`, `p` (align),
    /// `textformat` (leading, indent, leftmargin, rightmargin), and character entities. It forgives
    /// everything: other tags are dropped, tags need not be closed, and a "<" or "&" that starts nothing
    /// is shown.
    static StyledText fromMarkup(std::string_view markup, const TextFormat& base);

    const std::u16string& units() const { return units_; }
    int length() const { return static_cast<int>(units_.size()); }
    /// Units of one format share the very same object.
    const TextFormat& formatAt(int index) const { return formats_[formatOf_[index]]; }

    void append(std::string_view text, const TextFormat& format);
    /// Positions are clamped to the text.
    void replace(int begin, int end, std::string_view text, const TextFormat& format);
    /// Calls `change(TextFormat&)` for each format in use.
    template <class Change>
    void restyle(const Change& change) {
        for (TextFormat& format : formats_) change(format);
    }

private:
    std::u16string units_;
    std::vector<uint32_t> formatOf_;
    std::vector<TextFormat> formats_;
};

}  // namespace quorin
