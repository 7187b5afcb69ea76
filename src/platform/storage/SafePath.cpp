#include "platform/storage/SafePath.h"

#include "platform/storage/Sodium.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace quorin {
namespace {

/// File systems allow 255 bytes; the rest is for extensions.
constexpr size_t kLongestFileName = 200;
constexpr size_t kKeptOfLongName = 100;

bool mustBeEscaped(unsigned char c) {
    return c < ' ' || c == 0x7F || c == '/' || c == '\\' || c == '%';
}

}  // namespace

std::optional<std::string> tryJoinSafely(std::string_view folder, std::string_view name,
                                         Separators separators) {
    if (name.find('\0') != std::string_view::npos) return std::nullopt;

    const std::string pieces =
        separators == Separators::both ? text::replaceAll(name, "\\", "/") : std::string(name);
    std::string inside;
    for (const std::string& piece : text::split(pieces, "/")) {
        if (piece == "..") return std::nullopt;
        if (!piece.empty() && piece != ".") inside += "/" + piece;
    }
    // With no folder, the name would start at the root of the file system.
    if (inside.empty() || folder.empty()) return std::nullopt;
    if (folder.ends_with('/')) folder.remove_suffix(1);
    return std::string(folder) + inside;
}

std::string joinSafely(std::string_view folder, std::string_view name, Separators separators) {
    auto path = tryJoinSafely(folder, name, separators);
    if (!path) fail("\"{}\" names no file inside \"{}\"", text::replaceAll(name, {"\0", 1}, "\\0"), folder);
    return std::move(*path);
}

std::string encodeFileName(std::string_view name) {
    // No escape gives a "%" without two digits after it, so the two special forms meet no other name.
    if (name.empty()) return "%";

    std::string encoded;
    for (const unsigned char c : name) {
        if (mustBeEscaped(c) || (c == '.' && (encoded.empty() || encoded.back() == '.'))) {
            encoded += fmt::format("%{:02X}", c);
        } else {
            encoded += static_cast<char>(c);
        }
    }
    if (encoded.size() <= kLongestFileName) return encoded;

    size_t kept = kKeptOfLongName;
    while (kept > 0 && (encoded[kept] & 0xC0) == 0x80) --kept;  // Not in the middle of a character.
    return encoded.substr(0, kept) + "%-" + sodium::toHex(sodium::hash(name));
}

}  // namespace quorin
