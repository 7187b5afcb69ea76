#include "server/Secrets.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "runtime/Error.h"

namespace quorin::server {
namespace {

/// The tickets for the places for a hash, and the hashes that gave their place up.
struct Queue {
    std::mutex mutex;
    std::condition_variable turn;
    uint64_t issued = 0;
    uint64_t finished = 0;
};

Queue& theQueue() {
    static Queue queue;
    return queue;
}

void startSodium() {
    if (sodium_init() < 0) fail("the cryptographic library cannot start");
}

}  // namespace

HashingPlace::HashingPlace() {
    Queue& queue = theQueue();
    std::unique_lock lock(queue.mutex);
    const uint64_t ticket = queue.issued++;
    queue.turn.wait(lock, [&] { return ticket < queue.finished + kPlaces; });
}

HashingPlace::~HashingPlace() {
    Queue& queue = theQueue();
    {
        const std::lock_guard lock(queue.mutex);
        ++queue.finished;
    }
    queue.turn.notify_all();
}

int HashingPlace::waiting() {
    Queue& queue = theQueue();
    const std::lock_guard lock(queue.mutex);
    return static_cast<int>(std::max<int64_t>(0, queue.issued - queue.finished - kPlaces));
}

std::string randomToken() {
    startSodium();
    std::array<unsigned char, 16> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string hashToken(std::string_view token) {
    startSodium();
    std::array<unsigned char, crypto_generichash_BYTES> digest;
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string hashPassword(std::string_view password) {
    startSodium();
    char hash[crypto_pwhash_STRBYTES];
    const HashingPlace place;
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        fail("no memory to hash a password");
    }
    return hash;
}

bool matchesPassword(const std::string& hash, std::string_view password) {
    startSodium();
    const HashingPlace place;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace quorin::server
