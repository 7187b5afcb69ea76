/*
 * Reads, cuts, searches and rebuilds UTF-8 text while callers count in UTF-16 units. nextCodePoint
 * and appendCodePoint do the decoding and encoding that toUtf16 and fromUtf16 run on. Functions
 * that take a position widen the text to units first, and those that give text convert back.
 * Marks, splitting and trimming need no positions and stay on the bytes. A lone surrogate passes
 * through as a three-byte sequence, and append and fromUtf16 merge halves that meet.
 */
#include "runtime/Strings.h"

#include <algorithm>

namespace quorin::text {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateSpan = 0x400;
constexpr char32_t kFirstPaired = 0x10000;
constexpr size_t kSurrogateBytes = 3;

bool isHalf(char32_t codePoint, char32_t half) {
    return codePoint >= half && codePoint < half + kSurrogateSpan;
}

// With a size of 5, -2 becomes 3, -9 becomes 0 and 9 becomes 5, so the result always lies within
// the text.
int clampedFromEnd(int position, int size) {
    return position < 0 ? std::max(size + position, 0) : std::min(position, size);
}

std::string unitsBetween(std::u16string_view units, int start, int end) {
    return start < end ? fromUtf16(units.substr(start, end - start)) : "";
}

int positionOrMinusOne(size_t position) {
    return position == npos ? -1 : static_cast<int>(position);
}

std::string shiftLetters(std::string_view text, char from, char to) {
    std::string shifted(text);
    for (char& c : shifted) {
        if (c >= from && c <= from + ('z' - 'a')) c = static_cast<char>(c - from + to);
    }
    return shifted;
}

}  // namespace

// The caller must keep offset below the size. On failure only the lead byte has been consumed, so
// reading resumes at the very next byte. Encoded surrogates are accepted, which lets lone halves
// survive a round trip.
char32_t nextCodePoint(std::string_view text, size_t& offset) {
    const auto lead = static_cast<uint8_t>(text[offset++]);
    if (lead < 0x80) return lead;

    const size_t following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC2 || lead > 0xF4 || offset + following > text.size()) return kReplacement;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t codePoint = lead & (0x3F >> following);
    for (size_t i = 0; i < following; ++i) {
        const auto byte = static_cast<uint8_t>(text[offset + i]);
        if ((byte & 0xC0) != 0x80) return kReplacement;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, kFirstPaired};
    // An overlong form is refused: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach.
    if (codePoint < kSmallest[following] || codePoint > 0x10FFFF) return kReplacement;
    offset += following;
    return codePoint;
}

void appendCodePoint(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) return text.push_back(static_cast<char>(codePoint));

    if (isHalf(codePoint, kLowSurrogate) && text.size() >= kSurrogateBytes) {
        size_t offset = text.size() - kSurrogateBytes;
        // A text ending in D83D that receives DE00 loses those three bytes and gains 0x10000 +
        // 0x3D * 0x400 + 0x200, which is 0x1F600.
        if (const char32_t last = nextCodePoint(text, offset); isHalf(last, kHighSurrogate)) {
            text.resize(text.size() - kSurrogateBytes);
            codePoint = kFirstPaired + (last - kHighSurrogate) * kSurrogateSpan + (codePoint - kLowSurrogate);
        }
    }
    constexpr uint8_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
    int following = codePoint >= kFirstPaired ? 3 : codePoint >= 0x800 ? 2 : 1;
    text.push_back(static_cast<char>(kLead[following] | codePoint >> 6 * following));
    while (following-- > 0) text.push_back(static_cast<char>(0x80 | (codePoint >> 6 * following & 0x3F)));
}

void append(std::string& text, std::string_view tail) {
    if (tail.empty()) return;
    size_t offset = 0;
    if (const char32_t first = nextCodePoint(tail, offset); isHalf(first, kLowSurrogate)) {
        // The rest is copied before text changes, so a tail that views text itself stays readable.
        const std::string rest(tail.substr(offset));
        appendCodePoint(text, first);
        text += rest;
    } else {
        text += tail;
    }
}

std::u16string toUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = nextCodePoint(text, offset);
        if (codePoint < kFirstPaired) {
            units.push_back(static_cast<char16_t>(codePoint));
        } else {
            units.push_back(
                static_cast<char16_t>(kHighSurrogate + (codePoint - kFirstPaired) / kSurrogateSpan));
            // 0x10000 is a multiple of the span, so the remainder needs no subtraction: 0x1F600
            // gives D83D and then DE00.
            units.push_back(static_cast<char16_t>(kLowSurrogate + codePoint % kSurrogateSpan));
        }
    }
    return units;
}

std::string fromUtf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (const char16_t unit : units) appendCodePoint(text, unit);
    return text;
}

int length(std::string_view text) {
    int units = 0;
    for (size_t offset = 0; offset < text.size();)
        units += nextCodePoint(text, offset) < kFirstPaired ? 1 : 2;
    return units;
}

std::string charAt(std::string_view text, int index) {
    return index < 0 ? "" : substr(text, index, 1);
}

int charCodeAt(std::string_view text, int index) {
    const auto units = toUtf16(text);
    return index >= 0 && index < std::ssize(units) ? units[index] : -1;
}

std::string substring(std::string_view text, int start, int end) {
    // Neither bound reaches slice negative: 5 and 2 become 2 and 5, while -3 and 2 become 0 and 2.
    return slice(text, std::max(std::min(start, end), 0), std::max({start, end, 0}));
}

std::string slice(std::string_view text, int start, int end) {
    const auto units = toUtf16(text);
    const int size = static_cast<int>(units.size());
    return unitsBetween(units, clampedFromEnd(start, size), clampedFromEnd(end, size));
}

std::string substr(std::string_view text, int start, int count) {
    const auto units = toUtf16(text);
    const int size = static_cast<int>(units.size());
    start = clampedFromEnd(start, size);
    // The count is cut to what is left before it is added, because start + kToEnd could overflow.
    return unitsBetween(units, start, start + std::clamp(count, 0, size - start));
}

int indexOf(std::string_view text, std::string_view part, int from) {
    const auto units = toUtf16(text);
    // Capping from at the size lets an empty part match at the end, where find would otherwise
    // report nothing.
    return positionOrMinusOne(units.find(toUtf16(part), std::min<size_t>(std::max(from, 0), units.size())));
}

int lastIndexOf(std::string_view text, std::string_view part, int from) {
    return positionOrMinusOne(toUtf16(text).rfind(toUtf16(part), std::max(from, 0)));
}

int compare(std::string_view a, std::string_view b) {
    // Units order differently from bytes: U+1F600 starts with D83D and so sorts before U+FF5E.
    return toUtf16(a).compare(toUtf16(b));
}

std::string before(std::string_view text, std::string_view mark) {
    return std::string(text.substr(0, text.find(mark)));
}

std::string beforeLast(std::string_view text, std::string_view mark) {
    return std::string(text.substr(0, text.rfind(mark)));
}

std::string after(std::string_view text, std::string_view mark) {
    const size_t at = text.find(mark);
    // The check is needed because npos + mark.size() would wrap round to a small position.
    return std::string(at == npos ? text : text.substr(at + mark.size()));
}

std::string afterLast(std::string_view text, std::string_view mark) {
    const size_t at = text.rfind(mark);
    return std::string(at == npos ? text : text.substr(at + mark.size()));
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 forever, so it is handled apart. A character of two
    // units falls into two pieces, each a lone half.
    if (separator.empty()) {
        for (const char16_t unit : toUtf16(text)) pieces.push_back(fromUtf16({&unit, 1}));
        return pieces;
    }
    // Each turn drops a piece and its separator from the view: "a,,b" yields "a" and "", and the
    // remaining "b" is added after the loop.
    for (size_t at; (at = text.find(separator)) != npos; text.remove_prefix(at + separator.size())) {
        pieces.emplace_back(text.substr(0, at));
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string piece(std::string_view text, std::string_view separator, size_t index) {
    auto pieces = split(text, separator);
    return index < pieces.size() ? std::move(pieces[index]) : "";
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Using append instead of += lets halves that split has parted become one character again.
        if (i > 0) append(joined, separator);
        append(joined, pieces[i]);
    }
    return joined;
}

std::string replaceFirst(std::string_view text, std::string_view part, std::string_view replacement) {
    std::string replaced(text);
    if (const size_t at = text.find(part); at != npos) replaced.replace(at, part.size(), replacement);
    return replaced;
}

std::string replaceAll(std::string_view text, std::string_view part, std::string_view replacement) {
    // Replacements are not searched again. An empty part puts the replacement between units only:
    // "abc" with "-" gives "a-b-c".
    return join(split(text, part), replacement);
}

std::string_view trimmedView(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f";
    const size_t first = text.find_first_not_of(kBlanks);
    return first == npos ? std::string_view()
                         : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string trim(std::string_view text) {
    return std::string(trimmedView(text));
}

std::string toLower(std::string_view text) {
    return shiftLetters(text, 'A', 'a');
}

std::string toUpper(std::string_view text) {
    return shiftLetters(text, 'a', 'A');
}

}  // namespace quorin::text
