/*
 * Derives a shift from a key text, applies it to UTF-16 units, and writes JSON whose units are
 * escaped where that shift would make them surrogates.
 */
#include "runtime/codec/Scramble.h"

#include <algorithm>

#include "runtime/Strings.h"
#include "runtime/codec/Json.h"

namespace quorin::scramble {

int shiftOf(std::string_view keyText) {
    const auto units = text::toUtf16(keyText);
    // Index 8 needs nine units. "abcdefghi" gives 97 + 102 + 105 = 304.
    return units.size() > 8 ? units[0] + units[5] + units[8] : 0;
}

std::string shift(std::string_view text, int amount) {
    if (amount == 0) return std::string(text);

    auto units = text::toUtf16(text);
    // Unsigned arithmetic makes a negative amount wrap as well: 0xFFFF + 2 becomes 1, and 1 - 2
    // becomes 0xFFFF.
    for (char16_t& unit : units) unit = static_cast<char16_t>(unit + static_cast<unsigned>(amount));
    return text::fromUtf16(units);
}

std::string jsonFor(const Value& value, int amount) {
    constexpr int kFirstSurrogate = 0xD800;
    constexpr char16_t kLastSurrogate = 0xDFFF;
    constexpr int kFirstBeyondAscii = 0x80;
    // For an amount of 304 (0x130), escaping starts at 0xD6D0, the first unit that lands on
    // 0xD800. The lower bound keeps ASCII out of the range.
    const int first = std::max(kFirstSurrogate - static_cast<char16_t>(amount), kFirstBeyondAscii);
    return json::stringify(value, {.first = static_cast<char16_t>(first), .last = kLastSurrogate});
}

}  // namespace quorin::scramble
