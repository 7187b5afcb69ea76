/*
 * Hashes the bytes with OpenSSL in one call and spells the digest in hexadecimal.
 */
#include "runtime/codec/Md5.h"

#include <openssl/evp.h>

#include "runtime/Error.h"

namespace quorin {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr))
        fail("MD5 is not available");

    std::string hex;
    // The leading zero matters: 0x0A must give "0a", or the length would vary.
    for (unsigned i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

}  // namespace quorin
