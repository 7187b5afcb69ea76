/*
 * Walks a text once from left to right, word by word, and copies it with the values of secret
 * names replaced by three asterisks. When a whole run of name characters equals a listed name, the
 * code looks directly behind it for an equals sign or a JSON colon and takes the span of the
 * value. Text between such spans is copied unchanged, and the walk resumes at the end of a masked
 * value.
 */
#include "tooles/LogMask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace quorin {
namespace {

constexpr std::array<std::string_view, 6> kSecretNames = {"password", "sid",  "session",
                                                          "code",     "sign", "access_token"};
constexpr std::string_view kBlanks = " \t\r\n";

struct Span {
    size_t start;
    size_t end;
};

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t skip(std::string_view text, std::string_view characters, size_t from) {
    return std::min(text.find_first_not_of(characters, from), text.size());
}

Span upToAnyOf(std::string_view text, std::string_view characters, size_t start) {
    return {start, std::min(text.find_first_of(characters, start), text.size())};
}

/// The inside of a JSON text whose quotation marks carry `depth` backslashes each: 0, or 1, 3, 7... when it
/// lies within other texts. Each backslash of its own then stands as 2 * depth + 2.
Span quotedFrom(std::string_view text, size_t start, size_t depth) {
    size_t backslashes = 0;
    for (size_t i = start; i < text.size(); ++i) {
        // With depth 1 the modulus is 4: a quotation mark after 1 or 5 backslashes closes the
        // text, while one after 3 belongs to the content. With depth 0, an even number closes it.
        if (text[i] == '"' && backslashes % (2 * depth + 2) == depth) return {start, i - depth};
        backslashes = text[i] == '\\' ? backslashes + 1 : 0;
    }
    // A text that was cut off has no closing mark, so all the rest counts as the value.
    return {start, text.size()};
}

/// The value that follows the name which ends at `at`, if one does.
std::optional<Span> valueAfter(std::string_view text, size_t at, bool sparesNumbers) {
    if (text.substr(at).starts_with('=')) return upToAnyOf(text, "&,]\"\\", at + 1);

    const size_t depth = skip(text, "\\", at) - at;
    const std::string quote = std::string(depth, '\\') + '"';
    if (!text.substr(at).starts_with(quote)) return std::nullopt;
    const size_t colon = skip(text, kBlanks, at + quote.size());
    if (!text.substr(colon).starts_with(':')) return std::nullopt;

    const size_t value = skip(text, kBlanks, colon + 1);
    if (text.substr(value).starts_with(quote)) return quotedFrom(text, value + quote.size(), depth);
    const size_t numberEnd = skip(text, "-0123456789", value);
    // Neither text nor number, such as null or a nested object: nothing is masked here, and the
    // walk goes on into it.
    if (sparesNumbers || numberEnd == value) return std::nullopt;
    return Span{value, numberEnd};
}

}  // namespace

std::string maskSecrets(std::string_view text) {
    std::string masked;
    size_t copied = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        while (at < text.size() && isNameCharacter(text[at])) ++at;
        const std::string_view name = text.substr(start, at - start);
        // Steps over a character that belongs to no name; without this the loop would stand still.
        if (name.empty()) ++at;
        if (std::find(kSecretNames.begin(), kSecretNames.end(), name) == kSecretNames.end()) continue;

        if (const auto secret = valueAfter(text, at, name == "code")) {
            masked.append(text.substr(copied, secret->start - copied)).append("***");
            at = copied = secret->end;
        }
    }
    return masked.append(text.substr(copied));
}

}  // namespace quorin
