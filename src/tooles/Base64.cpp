/*
 * Converts between text and Base64 by letting each UTF-16 unit stand for one byte, and leaves the
 * coding itself to the runtime codec.
 */
#include "tooles/Base64.h"

#include "runtime/Strings.h"
#include "runtime/codec/Base64.h"

namespace quorin {

std::string Base64::Encode(std::string_view str) {
    constexpr size_t kLineLength = 76;
    std::string bytes;
    // The cast drops the high byte: U+4E2D becomes 0x2D, while U+00E9 survives as 0xE9.
    for (const char16_t unit : text::toUtf16(str)) bytes.push_back(static_cast<char>(unit));
    return base64::encode(bytes, kLineLength);
}

std::string Base64::Decode(std::string_view str) {
    std::string characters;
    // Without the unsigned cast, 0xE9 could become a negative code point.
    for (const char byte : base64::decodeLeniently(str))
        text::appendCodePoint(characters, static_cast<uint8_t>(byte));
    return characters;
}

std::string Base64::StringReplaceAll(std::string_view source, std::string_view find,
                                     std::string_view replacement) {
    return text::replaceAll(source, find, replacement);
}

}  // namespace quorin
