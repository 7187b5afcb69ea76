#pragma once

#include "platform/picture/Picture.h"

namespace quorin {

/// The text as a black-on-white QR code in UTF-8 with error correction level M. The picture is `size`
/// pixels square, or larger when the code needs more. Throws for a text that is empty or too long.
Ref<Picture> encodeQrCode(std::string_view text, int size);

/// The text of the QR code in the picture, if one can be read.
MaybeText decodeQrCode(const Picture& picture);
/// The same for pixels as a picture holds them, row after row; safe on any thread.
MaybeText decodeQrCode(std::span<const uint32_t> argb, int width, int height);

}  // namespace quorin
