/*
 * Builds and checks signed modules, laid out as code, stamp, signature and mark. Signing appends
 * these parts in that order, and opening measures them back from the end, so the code needs no
 * stored length. Both sides turn hexadecimal text into bytes of an exact size through one helper,
 * which throws on anything else.
 */
#include "platform/module/ModuleSignature.h"

#include "platform/storage/Sodium.h"

namespace quorin::ModuleSignature {
namespace {

constexpr std::string_view kMark = "QMODULE1";
constexpr size_t kKeySize = crypto_sign_SEEDBYTES;
constexpr size_t kStampSize = 32;
constexpr size_t kSignatureSize = crypto_sign_BYTES;
static_assert(crypto_sign_PUBLICKEYBYTES == kKeySize);

std::string fromHex(std::string_view hex, size_t size, const std::string& what) {
    std::string bytes(size, '\0');
    size_t filled = 0;
    // With no end pointer given, libsodium also fails on trailing characters that are not digits.
    // Spaces and line breaks are skipped; too few digits show up in filled.
    if (sodium_hex2bin(sodium::out(bytes), size, hex.data(), hex.size(), " \r\n", &filled, nullptr) != 0 ||
        filled != size) {
        throw Error(what + " must be " + std::to_string(size * 2) + " hexadecimal digits");
    }
    return bytes;
}

struct KeyPair {
    explicit KeyPair(std::string_view secretKey) {
        sodium::start();
        const std::string seed = fromHex(secretKey, kKeySize, "the secret key");
        // The pair follows entirely from the seed, so the same secret key yields the same public
        // key each time.
        crypto_sign_seed_keypair(sodium::out(verifying), sodium::out(signing), sodium::in(seed));
    }

    std::string verifying = std::string(crypto_sign_PUBLICKEYBYTES, '\0');
    std::string signing = std::string(crypto_sign_SECRETKEYBYTES, '\0');
};

}  // namespace

std::string makeSecretKey() {
    return sodium::toHex(sodium::randomBytes(kKeySize));
}

std::string publicKeyOf(std::string_view secretKey) {
    return sodium::toHex(KeyPair(secretKey).verifying);
}

std::string sign(std::string_view code, std::string_view stamp, std::string_view secretKey) {
    std::string module = std::string(code) + fromHex(stamp, kStampSize, "the stamp");
    std::string signature(kSignatureSize, '\0');
    crypto_sign_detached(sodium::out(signature), nullptr, sodium::in(module), module.size(),
                         sodium::in(KeyPair(secretKey).signing));
    module += signature;
    module += kMark;
    return module;
}

std::string_view open(std::string_view module, std::string_view stamp, std::string_view publicKey) {
    // The length test comes first because the subtractions below would wrap around on shorter
    // input. The least is 32 + 64 + 8 = 104 bytes.
    if (module.size() < kStampSize + kSignatureSize + kMark.size() || !module.ends_with(kMark)) {
        throw Error("the module is not signed, or is cut short");
    }

    sodium::start();
    // Of 1104 bytes, the first 1032 are signed, and 1000 of those are code.
    const std::string_view covered = module.substr(0, module.size() - kSignatureSize - kMark.size());
    if (crypto_sign_verify_detached(sodium::in(signatureOf(module)), sodium::in(covered), covered.size(),
                                    sodium::in(fromHex(publicKey, kKeySize, "the public key"))) != 0) {
        throw Error("the module's signature is wrong");
    }
    if (!covered.ends_with(fromHex(stamp, kStampSize, "the stamp"))) {
        throw Error("the module was built for another version of the program");
    }
    // A view into the caller's bytes, which must outlive it.
    return covered.substr(0, covered.size() - kStampSize);
}

std::string_view signatureOf(std::string_view module) {
    return module.substr(module.size() - kSignatureSize - kMark.size(), kSignatureSize);
}

}  // namespace quorin::ModuleSignature
