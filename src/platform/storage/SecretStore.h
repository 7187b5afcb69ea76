#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Keeps small secrets, such as the stored account's password, encrypted under a key that is made for this
/// installation. The key is a file that only its owner can read, so the store guards against other users and
/// against a stray copy of a save, not against the user's own programs.
namespace quorin::SecretStore {

/// None when the secret is missing, or when it or the key has been tampered with.
std::optional<std::string> get(std::string_view name);
/// Writes at once; throws when it cannot.
void set(std::string_view name, std::string_view secret);
void remove(std::string_view name);

}  // namespace quorin::SecretStore
