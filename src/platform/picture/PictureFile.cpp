/*
 * Turns PNG and JPEG bytes into premultiplied 0xAARRGGBB pixels, and pictures back into files.
 * Decoding picks the codec by the leading bytes, reads the header, weighs its size against the
 * file's length, and only then takes the memory and decodes into it. The codec contexts live in
 * smart pointers local to each call, so they are released when a check throws as well. Encoding to
 * PNG undoes the premultiplication, while JPEG takes the pixels as they are.
 */
#include "platform/picture/PictureFile.h"

#include "platform/picture/Pixel.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <span>

namespace quorin {
namespace {

// Pixel words are handed to the codecs as bytes. Only in little-endian order does 0xAARRGGBB lie
// in memory as blue, green, red, alpha, the layout that `TJPF_BGRA` names.
static_assert(std::endian::native == std::endian::little);

constexpr std::string_view kPngMark = "\x89PNG\r\n\x1A\n";
constexpr std::string_view kJpegMark = "\xFF\xD8\xFF";
// 8 MiB, applied both to a single chunk and to the chunk data that spng keeps in total.
constexpr size_t kMaxPngChunkBytes = 8 << 20;

// The most pixels that one byte of a sound file can stand for. A header that promises more is lying,
// and is refused before the memory is taken.
constexpr size_t kMaxPngPixelsPerByte = 1032 * 8;     // The best that deflate does, at one bit a pixel.
constexpr size_t kMaxJpegPixelsPerByte = 64 * 8 * 4;  // One bit a block, with room for subsampling.

using PngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;
using JpegContext = std::unique_ptr<void, decltype(&tjDestroy)>;

/// From the bytes red, green, blue, alpha to a picture's order, and back.
uint32_t swapByteOrder(uint32_t p) {
    // Red and blue change places and the rest stays, so 0x80112233 becomes 0x80332211. Doing it
    // twice restores the pixel, which is why one function serves both directions.
    return pixel::pack(pixel::alpha(p), pixel::blue(p), pixel::green(p), pixel::red(p));
}

DecodedPixels makePromised(int width, int height, size_t mostPixels) {
    // For example, a PNG of 100 bytes may promise 100 * 8256 = 825600 pixels, so a header of 1000
    // by 1000 is refused. The sides are widened before they are multiplied, so the product is not
    // formed in `int`.
    if (size_t(width) * size_t(height) > mostPixels) {
        fail("the picture file is too short for its {} by {} pixels", width, height);
    }
    Picture::checkSize(width, height);
    return {width, height, std::vector<uint32_t>(size_t(width) * height)};
}

void checkPng(int status) {
    if (status != SPNG_OK) fail("bad PNG picture: {}", spng_strerror(status));
}

void checkJpeg(const JpegContext& context, int status) {
    if (status != 0) fail("bad JPEG picture: {}", tjGetErrorStr2(context.get()));
}

DecodedPixels decodePng(std::string_view bytes) {
    const PngContext context(spng_ctx_new(0), spng_ctx_free);
    // The limits must be set before the header is read, because spng checks the header against
    // them.
    checkPng(spng_set_image_limits(context.get(), Picture::kMaxSide, Picture::kMaxSide));
    checkPng(spng_set_chunk_limits(context.get(), kMaxPngChunkBytes, kMaxPngChunkBytes));
    checkPng(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));
    spng_ihdr header{};
    checkPng(spng_get_ihdr(context.get(), &header));

    auto picture = makePromised(header.width, header.height, bytes.size() * kMaxPngPixelsPerByte);
    const std::span pixels = picture.pixels;
    // `SPNG_DECODE_TRNS` applies the transparency chunk, so that a file without an alpha channel
    // keeps its transparent parts.
    checkPng(spng_decode_image(context.get(), pixels.data(), pixels.size_bytes(), SPNG_FMT_RGBA8,
                               SPNG_DECODE_TRNS));
    // Atlases are large and mostly empty: this loop is a good share of a library's loading time.
    for (uint32_t *p = pixels.data(), *const end = p + pixels.size(); p != end; ++p) {
        // The bytes FF 00 00 80 are read as 0x800000FF, swapped to 0x80FF0000 and premultiplied to
        // 0x80800000. A pixel of zero would come out as zero, so skipping it changes nothing.
        if (*p) *p = pixel::premultiplied(swapByteOrder(*p));
    }
    return picture;
}

DecodedPixels decodeJpeg(std::string_view bytes) {
    const JpegContext context(tjInitDecompress(), tjDestroy);
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colorSpace = 0;
    checkJpeg(context, tjDecompressHeader3(context.get(), data, bytes.size(), &width, &height, &subsampling,
                                           &colorSpace));

    auto picture = makePromised(width, height, bytes.size() * kMaxJpegPixelsPerByte);
    // A pitch of 0 means rows without gaps, as the vector has them. JPEG has no alpha and
    // TurboJPEG fills that byte with 255, so the pixels need no premultiplying. Stopping on
    // warnings turns cut-off data into an error instead of a partly filled picture.
    checkJpeg(context, tjDecompress2(context.get(), data, bytes.size(),
                                     reinterpret_cast<unsigned char*>(picture.pixels.data()), width, 0,
                                     height, TJPF_BGRA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS));
    return picture;
}

}  // namespace

// Can be called on an expiring value only, since it moves the pixel vector out.
Ref<Picture> DecodedPixels::toPicture() && {
    return make<Picture>(width, height, std::move(pixels));
}

DecodedPixels decodePixels(std::string_view bytes) {
    if (bytes.starts_with(kPngMark)) return decodePng(bytes);
    if (bytes.starts_with(kJpegMark)) return decodeJpeg(bytes);
    fail("not a PNG or JPEG picture");
}

// A codec error gives 0 here instead of throwing. The count is only the header's claim: neither
// the side limits of `decodePng` nor the comparison in `makePromised` is applied to it.
size_t promisedPixels(std::string_view bytes) {
    if (bytes.starts_with(kPngMark)) {
        const PngContext context(spng_ctx_new(0), spng_ctx_free);
        spng_ihdr header{};
        const bool isRead = spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) == SPNG_OK &&
                            spng_get_ihdr(context.get(), &header) == SPNG_OK;
        return isRead ? size_t(header.width) * header.height : 0;
    }
    if (bytes.starts_with(kJpegMark)) {
        const JpegContext context(tjInitDecompress(), tjDestroy);
        const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
        int width = 0, height = 0, subsampling = 0, colorSpace = 0;
        const bool isRead = tjDecompressHeader3(context.get(), data, bytes.size(), &width, &height,
                                                &subsampling, &colorSpace) == 0;
        return isRead ? size_t(width) * size_t(height) : 0;
    }
    return 0;
}

Ref<Picture> decodePicture(std::string_view bytes) {
    return decodePixels(bytes).toPicture();
}

std::string encodePng(const Picture& picture) {
    // The inverse of the loop in `decodePng`, in reverse order: first straighten, then swap. It
    // fills a separate vector because the picture is const.
    std::vector<uint32_t> straight(picture.pixels().size());
    std::ranges::transform(picture.pixels(), straight.begin(),
                           [](uint32_t p) { return swapByteOrder(pixel::straightened(p)); });

    const PngContext context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_ihdr header{.width = uint32_t(picture.width()),
                     .height = uint32_t(picture.height()),
                     .bit_depth = 8,
                     .color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA};
    // Must come before the encoding, so that spng collects the file in a buffer of its own.
    checkPng(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1));
    checkPng(spng_set_ihdr(context.get(), &header));
    checkPng(spng_encode_image(context.get(), straight.data(), straight.size() * sizeof(uint32_t),
                               SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));

    size_t size = 0;
    int status = 0;
    // spng passes ownership of the buffer to the caller, to be released with `free`. If it returns
    // null, `status` holds the reason and the next check throws before the pointer is read.
    const std::unique_ptr<void, decltype(&std::free)> file(spng_get_png_buffer(context.get(), &size, &status),
                                                           std::free);
    checkPng(status);
    return {static_cast<const char*>(file.get()), size};
}

std::string encodeJpeg(const Picture& picture, int quality) {
    const JpegContext context(tjInitCompress(), tjDestroy);
    // A null buffer makes TurboJPEG allocate the output itself, so `tjFree` has to release it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int status =
        tjCompress2(context.get(), reinterpret_cast<const unsigned char*>(picture.row(0)), picture.width(), 0,
                    picture.height(), TJPF_BGRA, &buffer, &size, TJSAMP_420, std::clamp(quality, 1, 100), 0);
    // Takes ownership before the status is checked, so the buffer is also released when the check
    // throws.
    const std::unique_ptr<unsigned char, decltype(&tjFree)> file(buffer, tjFree);
    checkJpeg(context, status);
    return {reinterpret_cast<const char*>(file.get()), size};
}

}  // namespace quorin
