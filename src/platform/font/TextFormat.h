#pragma once

#include "runtime/Value.h"

#include <cstdint>
#include <string>

namespace quorin {

enum class TextAlign : uint8_t { Left, Center, Right };

/// "center" or "right"; anything else is left.
TextAlign textAlignNamed(std::string_view name);

/// How characters look and how their lines are set. Lengths are pixels.
struct TextFormat {
    /// Sets each member that the record has a value for, under the member's name. Other keys, and numbers
    /// that do not read, are passed over.
    void apply(const Value& record);

    bool operator==(const TextFormat&) const = default;

    /// A name that is neither registered nor installed, or none, means the default font.
    std::string font;
    /// The height of the font's square, which a Chinese character nearly fills.
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    /// Added after each character.
    double letterSpacing = 0;

    // A line takes these from its first character.

    TextAlign align = TextAlign::Left;
    /// Added between lines.
    double leading = 0;
    /// Before the first line of a paragraph.
    double indent = 0;
    double leftMargin = 0;
    double rightMargin = 0;
};

/// A format travels as a record.
template <>
struct ValueTraits<TextFormat> {
    static Value to(const TextFormat& format);
    static TextFormat from(const Value& record);
};

}  // namespace quorin
