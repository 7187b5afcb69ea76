/*
 * Writes text as QR codes and reads them back through ZXing. Encoding copies the library's module
 * matrix into an opaque black and white picture and passes its exceptions on through `fail`.
 * Decoding first lays the pixels on white, then gives the text or nothing.
 */
#include "platform/picture/QrCode.h"

#include "platform/picture/Pixel.h"
#include "runtime/Guard.h"

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace quorin {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLevelM = 4;  // On the writer's scale of 0 to 8.
constexpr int kLargestSize = 4096;

}  // namespace

Ref<Picture> encodeQrCode(std::string_view text, int size) {
    // Checked before the writer runs, so an oversized request does not make it build a huge
    // matrix.
    if (size > kLargestSize) fail("a QR code cannot be {} pixels wide", size);
    ZXing::BitMatrix modules;
    try {
        modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                      .setEncoding(ZXing::CharacterSet::UTF8)
                      .setEccLevel(kLevelM)
                      .encode(std::string(text), size, size);
    } catch (const std::exception& error) {
        fail("cannot make a QR code: {}", error.what());
    }

    // The sides come from the matrix and not from `size`, because the writer may return a larger
    // one.
    const auto picture = make<Picture>(modules.width(), modules.height());
    for (int y = 0; y < modules.height(); ++y) {
        uint32_t* const row = picture->row(y);
        for (int x = 0; x < modules.width(); ++x) row[x] = modules.get(x, y) ? pixel::kOpaque : kWhite;
    }
    return picture;
}

MaybeText decodeQrCode(const Picture& picture) {
    if (picture.isDisposed()) return std::nullopt;
    return decodeQrCode(picture.pixels(), picture.width(), picture.height());
}

MaybeText decodeQrCode(std::span<const uint32_t> argb, int width, int height) {
    // A span longer than needed is accepted, and only its first `width * height` pixels are used.
    if (width <= 0 || height <= 0 || argb.size() < size_t(width) * size_t(height)) return std::nullopt;
    std::vector<uint32_t> onPaper(size_t(width) * size_t(height));
    // Transparent pixels become white paper: 0 turns into 0xFFFFFFFF, and half-transparent black
    // 0x80000000 into 0xFF7F7F7F. Without this they would look black, as the `BGRX` format below
    // ignores alpha.
    std::transform(argb.begin(), argb.begin() + onPaper.size(), onPaper.begin(),
                   [](uint32_t p) { return pixel::over(p, kWhite); });

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setBinarizer(ZXing::Binarizer::GlobalHistogram);
    hints.setCharacterSet("UTF-8");

    MaybeText text;
    guardQuietly([&] {
        const ZXing::Result result = ZXing::ReadBarcode(
            {reinterpret_cast<const uint8_t*>(onPaper.data()), width, height, ZXing::ImageFormat::BGRX},
            hints);
        // Set for a valid result only, so an unsuccessful reading leaves the text empty.
        if (result.isValid()) text = result.text();
    });
    return text;
}

}  // namespace quorin
