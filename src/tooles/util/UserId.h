#pragma once

#include <string>

namespace quorin::Util {

/// The per-user store's user key or, before the login, an id that is made once for this device.
std::string getUserID();
/// The user id begins with one of the designers' super-user prefixes.
bool isSuperID();

}  // namespace quorin::Util
