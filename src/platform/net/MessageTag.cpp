#include "platform/net/MessageTag.h"

#include "platform/storage/Sodium.h"

namespace quorin {

std::string messageTag(std::string_view key, std::string_view message) {
    // Any text serves as the key: its hash gives the keyed hash a key of the size it wants.
    const std::string fixedKey = sodium::hash(key);
    std::string tag(crypto_generichash_BYTES, '\0');
    crypto_generichash(sodium::out(tag), tag.size(), sodium::in(message), message.size(),
                       sodium::in(fixedKey), fixedKey.size());
    return tag;
}

bool sameTag(std::string_view given, std::string_view expected) {
    if (given.size() != expected.size() || expected.empty()) return false;
    return sodium_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

}  // namespace quorin
