#pragma once

#include <string>
#include <string_view>

namespace quorin {

/// A keyed tag of 32 bytes over a message: it shows that the sender holds the key, and that the message was
/// not changed on the way, without the key itself travelling.
std::string messageTag(std::string_view key, std::string_view message);

/// Compares two tags in a time that tells nothing of where they differ.
bool sameTag(std::string_view given, std::string_view expected);

}  // namespace quorin
