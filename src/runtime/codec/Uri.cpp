/*
 * Percent-encodes and decodes text byte by byte. The component and whole-address variants share
 * `encodeExcept` and `decodeExcept` and differ only in the set they pass as `kept`: bytes that
 * stay plain when encoding, and escapes that stay escapes when decoding.
 */
#include "runtime/codec/Uri.h"

#include <charconv>
#include <cstdint>

#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace quorin::uri {
namespace {

constexpr std::string_view kUnreserved =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.!~*'()";
constexpr std::string_view kDelimiters = ";/?:@&=+$,#";
constexpr size_t kEscapeSize = 3;

bool isAmong(char byte, std::string_view set) {
    return set.find(byte) != set.npos;
}

std::string encodeExcept(std::string_view text, std::string_view kept) {
    std::string encoded;
    for (const char byte : text) {
        if (isAmong(byte, kUnreserved) || isAmong(byte, kept)) {
            encoded += byte;
        } else {
            // A character outside ASCII gives one escape for each of its UTF-8 bytes: "é" becomes
            // %C3%A9.
            encoded += fmt::format("%{:02X}", static_cast<uint8_t>(byte));
        }
    }
    return encoded;
}

char byteOfEscape(std::string_view escape) {
    const char* const end = escape.data() + escape.size();
    uint8_t byte = 0;
    // The size is tested first, so that nothing is read past a short escape. Parsing must also
    // reach the end: "%4G" stops at the G and fails.
    if (escape.size() < kEscapeSize || std::from_chars(escape.data() + 1, end, byte, 16).ptr != end) {
        fail("bad URI: a \"%\" lacks its two hexadecimal digits");
    }
    return static_cast<char>(byte);
}

// The check for UTF-8 waits until the end, because the bytes of one character may be spread over
// several escapes.
std::string decodeExcept(std::string_view encoded, std::string_view kept) {
    std::string decoded;
    for (size_t start = encoded.find('%'); start != encoded.npos; start = encoded.find('%')) {
        const std::string_view escape = encoded.substr(start, kEscapeSize);
        const char byte = byteOfEscape(escape);
        decoded += encoded.substr(0, start);
        // A kept escape is copied as it was written, so "%2f" stays in lower case and cannot be
        // mistaken for a real delimiter.
        decoded += isAmong(byte, kept) ? escape : std::string_view(&byte, 1);
        // Going on behind the escape keeps a decoded "%" from being read again: "%2541" gives
        // "%41", not "A".
        encoded.remove_prefix(start + kEscapeSize);
    }
    decoded += encoded;
    // Bytes that are no UTF-8 come back from this round as replacement characters.
    if (text::fromUtf16(text::toUtf16(decoded)) != decoded) fail("bad URI: its escapes spell no UTF-8");
    return decoded;
}

}  // namespace

std::string encodeComponent(std::string_view text) {
    return encodeExcept(text, "");
}

std::string encode(std::string_view text) {
    return encodeExcept(text, kDelimiters);
}

std::string decodeComponent(std::string_view text) {
    return decodeExcept(text, "");
}

std::string decode(std::string_view text) {
    return decodeExcept(text, kDelimiters);
}

}  // namespace quorin::uri
