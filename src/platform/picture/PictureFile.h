#pragma once

#include "platform/picture/Picture.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorin {

/// Decodes a PNG or JPEG file, which it tells apart by their first bytes. Throws, saying what is wrong,
/// for any other kind and for one that is damaged, cut short or too large.
Ref<Picture> decodePicture(std::string_view bytes);

/// A decoded picture that is not yet a `Picture`, which only the game thread may make.
struct DecodedPixels {
    int width = 0;
    int height = 0;
    /// Premultiplied, as a picture keeps them.
    std::vector<uint32_t> pixels;

    Ref<Picture> toPicture() &&;
};
/// As `decodePicture`, on any thread.
DecodedPixels decodePixels(std::string_view bytes);
/// The pixels that a PNG or JPEG file's header promises, read without decoding; 0 for a file whose header
/// cannot be read. A flat picture packs many pixels into few bytes, so this and not the file's size says how
/// long it takes to decode.
size_t promisedPixels(std::string_view bytes);

std::string encodePng(const Picture& picture);
/// `quality` is 1 to 100. What is transparent comes out black.
std::string encodeJpeg(const Picture& picture, int quality = 80);

}  // namespace quorin
