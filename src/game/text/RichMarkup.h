#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/font/TextBlock.h"
#include "runtime/codec/Xml.h"

namespace quorin {

/// The box and the base style in which rich text is set. Lengths are pixels.
struct PageStyle {
    static constexpr double kDefaultLeading = 5;

    TextFormat format() const;

    double w = kNaN;
    double h = kNaN;
    double fontSize = 0;
    bool bold = false;
    /// Empty for `Util::defFontName`.
    std::string fontName;
    uint32_t fontColor = 0;
    /// The leading; NaN for the default.
    double lend = kNaN;
    double letterSpacing = kNaN;
};

}  // namespace quorin

/// What the paginator and the two renderers of rich text read alike. See docs/text.md for the markup.
namespace quorin::RichMarkup {

/// Whether the text has markup that the plain text engine cannot show.
bool isRich(std::string_view text);
/// An element that holds the text's nodes. A text that is not well-formed becomes one run, tags and all.
Ref<Xml> parse(std::string_view text);
/// A run of text as markup.
std::string escape(std::string_view run);
/// In lower case.
std::string tagOf(const Xml& element);
bool isBlank(std::string_view run);

/// Pixels, or a percentage of `whole`. NaN for anything else.
double length(std::string_view value, double whole);
/// The width or height of a page's picture: 0 when it is not given, `fontSize` when it is no length.
double imageSide(const Xml& image, std::string_view attribute, double whole, double fontSize);

/// Applies "b", "i" and "u"; any other tag changes nothing.
void applyEmphasis(TextFormat& format, std::string_view tag);
void applyTitle(TextFormat& format, double baseSize);
/// Whether the element's `size` and `color` attributes count.
bool takesFontAttributes(std::string_view tag);
/// Hexadecimal digits and nothing else.
std::optional<uint32_t> hexColor(std::string_view digits);

/// The first `count` lines of a laid-out run, and what follows them. Together they are the whole run.
std::string firstLines(const TextBlock& block, int count);
std::string linesAfter(const TextBlock& block, int count);
/// Leaves a block only its first `count` lines, and gives the text of the others.
std::string holdBackAfter(TextBlock& block, int count);
/// Of the first `count` lines, with the leading between them.
double heightOfLines(const TextBlock& block, int count);
/// Whether not even a single character fits the width at which the block wraps.
bool overflows(const TextBlock& block);

}  // namespace quorin::RichMarkup
