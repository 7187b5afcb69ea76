// The reader behind `StyledText::fromMarkup`.

#include "platform/font/StyledText.h"
#include "runtime/Strings.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// Marks a search that found nothing.
constexpr size_t kNone = std::string_view::npos;
constexpr std::string_view kBlanks = " \t\r\n";
// The ";" must lie within this many characters after the "&", so an entity's name has at most 9.
// It also bounds the search that a stray "&" costs.
constexpr size_t kLongestEntity = 10;
/// Elements nested deeper than this have no effect.
constexpr size_t kDeepest = 64;

constexpr std::pair<std::string_view, char32_t> kEntities[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
};

// The names are in lower case because attribute names are lowered before they are looked up here.
constexpr std::pair<std::string_view, double TextFormat::*> kLengthAttributes[] = {
    {"letterspacing", &TextFormat::letterSpacing},
    {"leading", &TextFormat::leading},
    {"indent", &TextFormat::indent},
    {"leftmargin", &TextFormat::leftMargin},
    {"rightmargin", &TextFormat::rightMargin},
};

/// The character that `name`, written between "&" and ";", stands for; 0 when it is none.
char32_t entityNamed(std::string_view name) {
    if (name.starts_with('#')) {
        // "#x41" becomes "0x41", which reads as 65, and "#65" is read as "65". A name that is no
        // number gives NaN, which fails both comparisons and so yields 0.
        const double code =
            toNumber(name.starts_with("#x") ? "0" + std::string(name.substr(1)) : name.substr(1));
        return code > 0 && code <= 0x10FFFF ? toUint(code) : 0;
    }
    for (const auto& [entity, code] : kEntities) {
        if (entity == name) return code;
    }
    return 0;
}

// Makes a single pass, so "&amp;lt;" becomes "&lt;" and is not resolved again. An "&" that starts
// no entity is copied as it is.
std::string resolveEntities(std::string_view source) {
    std::string resolved;
    for (size_t i = 0; i < source.size(); ++i) {
        const size_t length = source[i] == '&' ? source.substr(i + 1, kLongestEntity).find(';') : kNone;
        if (const char32_t code = length == kNone ? 0 : entityNamed(source.substr(i + 1, length))) {
            text::appendCodePoint(resolved, code);
            // Stops on the ";", which the loop then steps over. In "a&lt;b", i is 1 and length is
            // 2, so i becomes 4 and the next round reads "b".
            i += length + 1;
        } else {
            resolved += source[i];
        }
    }
    return resolved;
}

/// Takes from the front of `rest` all before the first of `stops`.
std::string_view takeUntil(std::string_view& rest, std::string_view stops) {
    // Without a stop the search gives `npos`, so everything is taken and `rest` ends up empty.
    const std::string_view taken = rest.substr(0, rest.find_first_of(stops));
    rest.remove_prefix(taken.size());
    return taken;
}

void skip(std::string_view& rest, std::string_view characters) {
    rest.remove_prefix(std::min(rest.find_first_not_of(characters), rest.size()));
}

// An attribute without "=" has an empty value, and `rest` then stands at the next attribute's
// name. A quoted value may hold blanks, an unquoted one ends at the first. A quote that is never
// closed takes all that remains.
std::string_view takeAttributeValue(std::string_view& rest) {
    skip(rest, kBlanks);
    if (!rest.starts_with('=')) return {};
    skip(rest, "= \t\r\n");
    if (!rest.starts_with('"') && !rest.starts_with('\'')) return takeUntil(rest, kBlanks);

    const std::string_view quote = rest.substr(0, 1);
    rest.remove_prefix(1);
    const std::string_view value = takeUntil(rest, quote);
    if (!rest.empty()) rest.remove_prefix(1);
    return value;
}

// Expects `name` in lower case. A color that does not parse leaves the old one, and an unknown
// name changes nothing.
void applyAttribute(TextFormat& format, std::string_view name, std::string_view value) {
    const double number = parseFloat(value);
    if (name == "color") {
        const double color = parseInt(value.substr(value.starts_with('#') ? 1 : 0), 16);
        if (!isNaN(color)) format.color = toUint(color);
    } else if (name == "face") {
        format.font = value;
    } else if (name == "align") {
        format.align = textAlignNamed(text::toLower(value));
    } else if (!std::isfinite(number)) {
        // Keeps NaN and infinity out of the size and of the lengths below.
        return;
    } else if (name == "size") {
        // A sign makes the size relative to the enclosing element's: within size 12, "+2" gives 14
        // and "-2" gives 10, while "2" gives 2.
        const bool isRelative = value.starts_with('+') || value.starts_with('-');
        format.size = isRelative ? format.size + number : number;
    }
    for (const auto& [attribute, member] : kLengthAttributes) {
        if (attribute == name) format.*member = number;
    }
}

// Keeps a stack of open elements, each with its complete format, so text takes the format on top
// and closing an element brings back the one below. The bottom entry holds the base format under
// an empty name. No tag can close it, since `takeTag` refuses empty names, so `open_.back()`
// always exists.
class MarkupReader {
public:
    explicit MarkupReader(const TextFormat& base) : open_{{"", base}} {}

    // Each round takes the text up to a "<" and then the tag. When `takeTag` refuses, it has left
    // `rest` untouched, so the "<" is shown as text and removed here, which keeps the loop
    // advancing. The result is moved out, so a reader serves for one call.
    StyledText read(std::string_view rest) && {
        while (!rest.empty()) {
            addText(resolveEntities(takeUntil(rest, "<")));
            if (rest.empty() || takeTag(rest)) continue;
            addText("<");
            rest.remove_prefix(1);
        }
        return std::move(text_);
    }

private:
    struct Element {
        std::string name;
        TextFormat format;
    };

    bool takeTag(std::string_view& rest) {
        if (rest.starts_with("<!--")) {
            const size_t end = rest.find("-->");
            // A comment that is never closed swallows the rest of the markup.
            rest.remove_prefix(end == kNone ? rest.size() : end + 3);
            return true;
        }
        // Another "<" before the ">" means that this one starts no tag: in "a < b <i>" the first
        // is shown and the second is read as a tag.
        const size_t end = rest.find_first_of("<>", 1);
        if (end == kNone || rest[end] != '>') return false;
        std::string_view inside = rest.substr(1, end - 1);
        const bool isClosing = inside.starts_with('/');
        inside.remove_prefix(isClosing);
        const std::string name = text::toLower(takeUntil(inside, "/ \t\r\n"));
        // Leaves things like "<3" and "< b>" to be shown as text. This is the last refusal, so
        // `rest` may be advanced after it.
        if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;

        rest.remove_prefix(end + 1);
        if (name == "br") {
            addText("\n");
            return true;
        }
        if (!isClosing) openElement(name, inside);
        // A self-closing tag such as "<p/>" is opened and closed at once.
        if (isClosing || inside.ends_with('/')) closeElement(name);
        return true;
    }

    void openElement(const std::string& name, std::string_view attributes) {
        // Comes before the depth check, so a paragraph that is nested too deep still starts on a
        // new line.
        if (name == "p" && text_.length() > 0 && text_.units().back() != u'\n') owesBreak_ = true;
        // The base entry counts too, so `kDeepest` elements can be open above it.
        if (open_.size() > kDeepest) return;

        // Starts from the enclosing format and only adds flags, so "<i>" inside "<b>" is both bold
        // and italic.
        TextFormat format = open_.back().format;
        format.bold |= name == "b";
        format.italic |= name == "i";
        format.underline |= name == "u";
        if (name != "font" && name != "p" && name != "textformat") attributes = {};
        // Each round consumes something: even a list that starts with "=" gives an empty name, and
        // `takeAttributeValue` then skips the sign.
        for (skip(attributes, kBlanks); !attributes.empty(); skip(attributes, kBlanks)) {
            const std::string attribute = text::toLower(takeUntil(attributes, "= \t\r\n"));
            applyAttribute(format, attribute, takeAttributeValue(attributes));
        }
        open_.push_back({name, std::move(format)});
    }

    /// Also closes what was left open inside it.
    void closeElement(const std::string& name) {
        // Searches from the innermost element outwards. With "b" and then "i" open, "</b>" removes
        // both, while a closing tag that matches nothing has no effect.
        const auto element = std::ranges::find(open_.rbegin(), open_.rend(), name, &Element::name);
        if (element == open_.rend()) return;
        // `base()` points one past the element that the reverse iterator stands for, hence the -1.
        open_.erase(element.base() - 1, open_.end());
        if (name == "p") owesBreak_ = true;
    }

    void addText(std::string_view text) {
        if (text.empty()) return;
        // Breaks that are owed several times collapse into one: "<p>a</p><p>b</p>" owes one at the
        // "</p>" and again at the "<p>", and reads "a\nb". The last one is never written.
        if (std::exchange(owesBreak_, false)) text_.append("\n", open_.back().format);
        text_.append(text, open_.back().format);
    }

    StyledText text_;
    std::vector<Element> open_;
    /// A paragraph has ended. Its line break is written only if something follows.
    bool owesBreak_ = false;
};

}  // namespace

StyledText StyledText::fromMarkup(std::string_view markup, const TextFormat& base) {
    return MarkupReader(base).read(markup);
}

}  // namespace quorin
