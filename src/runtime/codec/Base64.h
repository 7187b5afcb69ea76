#pragma once

#include <string>
#include <string_view>

/// Bytes as text in the standard Base64 alphabet.
namespace quorin::base64 {

/// Padded with "=". Given a `lineLength`, a line feed follows every full line, the last one too.
std::string encode(std::string_view bytes, size_t lineLength = 0);
/// Skips white space, and does not insist on padding. Throws an `Error` for any other flaw.
std::string decode(std::string_view text);
/// Skips whatever is outside the alphabet, and a single symbol left over at the end.
std::string decodeLeniently(std::string_view text);

}  // namespace quorin::base64
