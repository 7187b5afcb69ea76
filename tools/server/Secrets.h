#pragma once

#include <string>
#include <string_view>

namespace quorin::server {

/// 32 hexadecimal digits that nobody can guess.
std::string randomToken();
/// What is stored in place of a session id.
std::string hashToken(std::string_view token);

/// A slow, salted hash.
std::string hashPassword(std::string_view password);
bool matchesPassword(const std::string& hash, std::string_view password);

}  // namespace quorin::server
