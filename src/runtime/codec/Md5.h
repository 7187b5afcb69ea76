#pragma once

#include <string>
#include <string_view>

namespace quorin {

/// The MD5 digest as 32 lower-case hexadecimal digits. It tells contents apart; it protects nothing.
std::string md5Hex(std::string_view bytes);

}  // namespace quorin
