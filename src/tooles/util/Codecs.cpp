/*
 * Copies plain data, reads the entry count of a zip archive, writes byte sizes for people and
 * converts between texts and QR codes. The functions are independent of each other and keep no
 * state.
 */
#include "tooles/util/Codecs.h"

#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/picture/Picture.h"
#include "platform/picture/QrCode.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Amf3.h"

namespace quorin::Util {
namespace {

const auto kMembers = defineStatics("tooles.Util")
                          .staticFunction("clone", clone)
                          .staticFunction("formatByteArraySize", formatByteArraySize);

}  // namespace

Value clone(const Value& o) {
    return o.isAbsent() ? o : amf3::decode(amf3::encode(o));
}

int getZipFileNums(std::string_view b) {
    constexpr std::string_view kEndRecordSignature = "PK\x05\x06";
    constexpr size_t kCountOffset = 10;

    // Searched from the back because the end record closes the archive, and the same four bytes
    // may turn up by chance in the data before it.
    const size_t endRecord = b.rfind(kEndRecordSignature);
    if (endRecord == std::string_view::npos || endRecord + kCountOffset + 2 > b.size()) return -1;
    const auto byteAt = [&](size_t offset) { return static_cast<uint8_t>(b[endRecord + offset]); };
    // The count is stored low byte first: the bytes 5 and 1 mean 5 + 256 = 261.
    return static_cast<int16_t>(byteAt(kCountOffset) | byteAt(kCountOffset + 1) << 8);
}

std::string formatByteArraySize(double num) {
    constexpr std::string_view kUnits[] = {" B", " KB", " MB", " GB", " TB"};
    constexpr double kStep = 1024;

    size_t unit = 0;
    // 1536 becomes "1.50 KB", while exactly 1024 stays "1024.00 B". Beyond the last unit the
    // number just grows.
    for (; num > kStep && unit + 1 < std::size(kUnits); ++unit) num /= kStep;
    return toFixed(num, 2).append(kUnits[unit]);
}

MaybeText getQRStr(const Picture& bd) {
    return decodeQrCode(bd);
}

Ref<Image> getQRBitmap(std::string_view str, int size) {
    return make<Image>(Texture::fromPicture(*encodeQrCode(str, size)));
}

}  // namespace quorin::Util
