#pragma once

#include <string>
#include <string_view>

namespace quorin::Util {

/// Traditional characters to simplified ones, in which the list of banned words is written.
std::string twToCN(std::string_view str);

}  // namespace quorin::Util
