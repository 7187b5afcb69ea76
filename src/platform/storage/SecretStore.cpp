/*
 * Seals each secret with XChaCha20-Poly1305 into a file of its own, all under one key file. `set`
 * makes the key when there is none and writes nonce and sealed bytes together; `get` splits them
 * again and answers none for what does not open.
 */
#include "platform/storage/SecretStore.h"

#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SafePath.h"
#include "platform/storage/Sodium.h"

namespace quorin::SecretStore {
namespace {

constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

/// Outside the storage folder, so that a copy of the saves does not carry it along.
File keyFile() {
    return File(Folders::storage()).parent().child("secrets.key");
}

/// It holds a nonce and then the secret, sealed together with its name.
File secretFile(std::string_view name) {
    return File(Folders::storage()).child("secrets/" + encodeFileName(name));
}

// A key of the wrong length counts as none, so the next `set` replaces it, and secrets sealed
// under the old key no longer open.
std::optional<std::string> readKey() {
    auto key = keyFile().readIfExists();
    return key && key->size() == kKeySize ? key : std::nullopt;
}

}  // namespace

std::optional<std::string> get(std::string_view name) {
    const auto key = readKey();
    const auto stored = secretFile(name).readIfExists();
    if (!key || !stored || stored->size() < kNonceSize + kTagSize) return std::nullopt;

    sodium::start();
    const std::string_view sealed = std::string_view(*stored).substr(kNonceSize);
    // A 50-byte file is a 24-byte nonce and 26 sealed bytes, of which 16 are the tag, so the
    // secret has 10.
    std::string secret(sealed.size() - kTagSize, '\0');
    // The name is authenticated too, so a file copied to another secret's name fails here.
    const int outcome = crypto_aead_xchacha20poly1305_ietf_decrypt(
        sodium::out(secret), nullptr, nullptr, sodium::in(sealed), sealed.size(), sodium::in(name),
        name.size(), sodium::in(*stored), sodium::in(*key));
    if (outcome != 0) return std::nullopt;
    return secret;
}

void set(std::string_view name, std::string_view secret) {
    auto key = readKey();
    if (!key) {
        key = sodium::randomBytes(kKeySize);
        keyFile().write(*key);
    }

    // A new nonce for every write, since repeating one under the same key would give away how two
    // secrets differ.
    const std::string nonce = sodium::randomBytes(kNonceSize);
    std::string sealed(secret.size() + kTagSize, '\0');
    crypto_aead_xchacha20poly1305_ietf_encrypt(sodium::out(sealed), nullptr, sodium::in(secret),
                                               secret.size(), sodium::in(name), name.size(), nullptr,
                                               sodium::in(nonce), sodium::in(*key));
    secretFile(name).write(nonce + sealed);
}

void remove(std::string_view name) {
    secretFile(name).remove();
}

}  // namespace quorin::SecretStore
