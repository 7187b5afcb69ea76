#pragma once

#include <string>
#include <string_view>

/// Percent-encoding of a text's UTF-8 bytes.
namespace quorin::uri {

/// Keeps only letters, digits and the marks - _ . ! ~ * ' ( ).
std::string encodeComponent(std::string_view text);
/// For a whole address: keeps the delimiters ; / ? : @ & = + $ , # as well.
std::string encode(std::string_view text);

/// Throws an `Error` for a broken escape, and for escapes that spell no UTF-8.
std::string decodeComponent(std::string_view text);
/// Like `decodeComponent`, but the escapes of delimiters stay.
std::string decode(std::string_view text);

}  // namespace quorin::uri
