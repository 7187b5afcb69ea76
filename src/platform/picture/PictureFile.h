#pragma once

#include "platform/picture/Picture.h"

#include <string>
#include <string_view>

namespace quorin {

/// Decodes a PNG or JPEG file, which it tells apart by their first bytes. Throws, saying what is wrong,
/// for any other kind and for one that is damaged, cut short or too large.
Ref<Picture> decodePicture(std::string_view bytes);

std::string encodePng(const Picture& picture);
/// `quality` is 1 to 100. What is transparent comes out black.
std::string encodeJpeg(const Picture& picture, int quality = 80);

}  // namespace quorin
