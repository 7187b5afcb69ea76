/*
 * Passes std::string byte strings to libsodium and back, for random bytes, a digest and hex text.
 * Random bytes and digests go through start first, since the library must be initialised before
 * use.
 */
#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

#include "runtime/Error.h"

/// Fits libsodium to byte strings. For the platform's own source files only.
namespace quorin::sodium {

inline void start() {
    // A repeated call returns 1 and not an error, so start may run before every operation.
    if (sodium_init() < 0) throw Error("libsodium cannot start");
}

inline const unsigned char* in(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

inline unsigned char* out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

inline std::string randomBytes(size_t count) {
    start();
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

/// 32 bytes of BLAKE2b.
inline std::string hash(std::string_view bytes) {
    start();
    std::string digest(crypto_generichash_BYTES, '\0');
    crypto_generichash(out(digest), digest.size(), in(bytes), bytes.size(), nullptr, 0);
    return digest;
}

inline std::string toHex(std::string_view bytes) {
    std::string hex(bytes.size() * 2, '\0');
    // The call also writes a closing zero. For 32 bytes that makes 65 characters, the last of
    // which falls on the string's own terminator, so size() stays 64.
    sodium_bin2hex(hex.data(), hex.size() + 1, in(bytes), bytes.size());
    return hex;
}

}  // namespace quorin::sodium
