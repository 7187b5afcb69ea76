#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Limits.h"

namespace quorin {

enum class Compression {
    Zlib,     ///< Header, deflate data and checksum.
    Deflate,  ///< The bare deflate data.
    Lzma,     ///< The .lzma form, with its 13-byte header.
};

std::string compress(std::string_view bytes, Compression form = Compression::Zlib);

/// Throws an `Error` unless the bytes are exactly one whole stream that unpacks to at most `limit` bytes.
std::string uncompress(std::string_view bytes, Compression form = Compression::Zlib,
                       size_t limit = codec::kLargestOutput);

/// For bytes that may or may not be compressed: nothing where `uncompress` throws.
std::optional<std::string> tryUncompress(std::string_view bytes, Compression form = Compression::Zlib);

}  // namespace quorin
