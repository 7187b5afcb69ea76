#pragma once

#include <string>
#include <string_view>

namespace quorin::server {

/// 32 hexadecimal digits that nobody can guess.
std::string randomToken();
/// What is stored in place of a session id.
std::string hashToken(std::string_view token);

/// Holds one of the few places for a password's hash while it lives: each hash takes 64 MB for its time, so
/// however many logins come at once, only so many are hashed. The places are given in the order that they
/// were asked for, so that under many logins none waits much longer than the others.
class HashingPlace {
public:
    static constexpr int kPlaces = 4;

    /// Waits for a place.
    HashingPlace();
    ~HashingPlace();
    HashingPlace(const HashingPlace&) = delete;
    HashingPlace& operator=(const HashingPlace&) = delete;

    /// How many wait for a place now.
    static int waiting();
};

/// A slow, salted hash.
std::string hashPassword(std::string_view password);
bool matchesPassword(const std::string& hash, std::string_view password);

}  // namespace quorin::server
