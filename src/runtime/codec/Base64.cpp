/*
 * Converts bytes to Base64 and back by moving them through a small bit buffer, eight bits on one
 * side and six on the other. `decode` only checks the text and leaves the conversion to
 * `decodeLeniently`, which can also be called directly for text with foreign characters in it.
 */
#include "runtime/codec/Base64.h"

#include <cstdint>

#include "runtime/Error.h"

namespace quorin::base64 {
namespace {

// The position of a symbol is its value, in both directions.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr int kSymbolBits = 6;
constexpr size_t kGroupSymbols = 4;

// Needs a `lineLength` above zero, or the loop would not end. A full last line gets its line break
// too.
std::string breakLines(std::string_view symbols, size_t lineLength) {
    std::string lines;
    for (; symbols.size() >= lineLength; symbols.remove_prefix(lineLength)) {
        lines += symbols.substr(0, lineLength);
        lines += '\n';
    }
    return lines += symbols;
}

}  // namespace

std::string encode(std::string_view bytes, size_t lineLength) {
    std::string symbols;
    uint32_t bits = 0;
    int count = 0;
    for (const char byte : bytes) {
        bits = bits << 8 | static_cast<uint8_t>(byte);
        // The byte 77 gives 77 >> 2 = 19, `T`, and leaves two bits.
        for (count += 8; count >= kSymbolBits; count -= kSymbolBits) {
            symbols += kAlphabet[(bits >> (count - kSymbolBits)) % kAlphabet.size()];
        }
    }
    // Leftover bits are filled up with zeros on the right: 77 << 4 leaves 16 in the low six bits,
    // `Q`, and padding makes it `TQ==`.
    if (count > 0) symbols += kAlphabet[(bits << (kSymbolBits - count)) % kAlphabet.size()];
    while (symbols.size() % kGroupSymbols != 0) symbols += '=';
    return lineLength > 0 ? breakLines(symbols, lineLength) : symbols;
}

std::string decode(std::string_view text) {
    size_t symbols = 0;
    bool isPadded = false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (kBlanks.find(text[at]) != kBlanks.npos) continue;
        if (text[at] == '=') {
            // From here on only blanks and more padding may follow. Padding may also be absent, so
            // `TQ` is accepted.
            isPadded = true;
        } else if (isPadded || kAlphabet.find(text[at]) == kAlphabet.npos) {
            fail("bad Base64: byte {} does not belong there", at);
        } else {
            ++symbols;
        }
    }
    // A single leftover symbol has six bits, too few for a byte.
    if (symbols % kGroupSymbols == 1) fail("bad Base64: it is cut short");
    return decodeLeniently(text);
}

std::string decodeLeniently(std::string_view text) {
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char symbol : text) {
        const size_t value = kAlphabet.find(symbol);
        // Skips blanks, padding and anything else outside the alphabet.
        if (value == kAlphabet.npos) continue;
        bits = bits << kSymbolBits | static_cast<uint32_t>(value);
        count += kSymbolBits;
        if (count < 8) continue;
        count -= 8;
        // The cast keeps the low eight bits, so older ones still in the buffer do no harm. Fewer
        // than eight bits left at the end are dropped.
        bytes += static_cast<char>(bits >> count);
    }
    return bytes;
}

}  // namespace quorin::base64
