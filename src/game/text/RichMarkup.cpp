/*
 * Reads rich text for the code that lays it out: decides whether a text needs that treatment,
 * turns it into a tree, reads tags, lengths and colours from it, and splits laid-out blocks by
 * line. Parsing falls back in stages, so some root element always comes back. Values that cannot
 * be read come out as NaN or an empty optional, and the caller picks the substitute. Nothing here
 * keeps state, but the line functions need a block that holds its final text and width.
 */
#include "game/text/RichMarkup.h"

#include <algorithm>

#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/State.h"

namespace quorin {

TextFormat PageStyle::format() const {
    return {.font = fontName.empty() ? Util::defFontName : fontName,
            .size = fontSize,
            .color = fontColor,
            .bold = bold,
            .letterSpacing = givenOr(letterSpacing, 0),
            .leading = givenOr(lend, kDefaultLeading)};
}

namespace RichMarkup {
namespace {

// The space after "<img" and "<a" keeps longer names such as "<abbr" from matching, while "<div",
// "<span" and "<title" match with or without attributes. Emphasis alone, as in "<b>", does not
// make a text rich.
constexpr std::string_view kRichOpenings[] = {"<img ", "<div", "<span", "<title", "<a "};
constexpr double kTitleScale = 1.2;

// The added div gives a text with several top-level nodes the single root that XML demands. A
// failed parse leaves the result null.
Ref<Xml> tryParse(std::string_view content) {
    Ref<Xml> root;
    guardQuietly([&] { root = Xml::parse(fmt::format("<div>{}</div>", content)); });
    return root;
}

// Leaves "&" alone, so entities already in the text still count: "1 < 2 &amp; 3" becomes "1 &lt; 2
// &amp; 3".
std::string escapeBrackets(std::string_view run) {
    return text::replaceAll(text::replaceAll(run, "<", "&lt;"), ">", "&gt;");
}

}  // namespace

bool isRich(std::string_view text) {
    return std::any_of(std::begin(kRichOpenings), std::end(kRichOpenings),
                       [&](std::string_view opening) { return text::contains(text, opening); });
}

Ref<Xml> parse(std::string_view text) {
    if (auto root = tryParse(text)) return root;
    if (auto root = tryParse(escapeBrackets(text))) return root;

    // Not even its entities are sound.
    auto root = Xml::element("div");
    root->setText(text::trimmedView(text));
    return root;
}

// The ampersand must go first; otherwise the "&" of a fresh "&lt;" would be escaped again, into
// "&amp;lt;".
std::string escape(std::string_view run) {
    return escapeBrackets(text::replaceAll(run, "&", "&amp;"));
}

std::string tagOf(const Xml& element) {
    return text::toLower(element.name());
}

bool isBlank(std::string_view run) {
    return text::trimmedView(run).empty();
}

double length(std::string_view value, double whole) {
    if (isBlank(value)) return kNaN;

    // "50%" of 300 gives 50 * 300 / 100 = 150. A percentage of a NaN `whole` ends as NaN too.
    const double pixels =
        value.ends_with('%') ? toNumber(value.substr(0, value.size() - 1)) * whole / 100 : toNumber(value);
    return std::isfinite(pixels) ? pixels : kNaN;
}

double imageSide(const Xml& image, std::string_view attribute, double whole, double fontSize) {
    const std::string value = image.attribute(attribute);
    return isBlank(value) ? 0 : givenOr(length(value, whole), fontSize);
}

void applyEmphasis(TextFormat& format, std::string_view tag) {
    if (tag == "b") format.bold = true;
    if (tag == "i") format.italic = true;
    if (tag == "u") format.underline = true;
}

void applyTitle(TextFormat& format, double baseSize) {
    format.bold = true;
    // Starts from the base size, not from `format.size`, so titles within titles do not grow
    // twice: 30 always gives 36.
    format.size = baseSize * kTitleScale;
}

bool takesFontAttributes(std::string_view tag) {
    return tag == "font" || tag == "a";
}

std::optional<uint32_t> hexColor(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos)
        return std::nullopt;
    // Keeps the low 24 bits: "80FFD040" gives 0xFFD040. A leading "#" or "0x" has been refused
    // above.
    return toUint(parseInt(digits, 16)) & 0xFFFFFF;
}

std::string firstLines(const TextBlock& block, int count) {
    return count > 0 ? text::substring(block.text(), 0, block.line(count - 1).end) : "";
}

std::string linesAfter(const TextBlock& block, int count) {
    return count < block.numLines() ? text::substring(block.text(), block.line(count).begin) : "";
}

std::string holdBackAfter(TextBlock& block, int count) {
    if (count >= block.numLines()) return "";

    // Both parts are read before `setText`, after which the block's lines are those of the shorter
    // text.
    std::string rest = linesAfter(block, count);
    std::string kept = firstLines(block, count);
    // The break between the two would leave an empty line behind.
    if (kept.ends_with('\n')) kept.pop_back();
    block.setText(kept);
    return rest;
}

// Needs a `count` of at least 1, as it reads the line at `count - 1`.
double heightOfLines(const TextBlock& block, int count) {
    return block.line(count - 1).bottom();
}

bool overflows(const TextBlock& block) {
    constexpr double kRounding = 0.001;
    // Wrapping keeps lines within the width unless one character alone is wider. The tolerance
    // keeps an exact fit from counting as an overflow.
    return block.textWidth() + 2 * TextBlock::kGutter > block.width() + kRounding;
}

}  // namespace RichMarkup
}  // namespace quorin
