/*
 * Finds the GBK code of a single character through iconv. Each thread opens a converter on its
 * first call and keeps it until the thread ends, since one handle must not serve two threads at
 * once.
 */
#include "runtime/codec/Gbk.h"

#include <iconv.h>

#include <bit>

#include "runtime/Error.h"

namespace quorin {
namespace {

/// The C library's converter from characters to GBK.
struct Converter {
    Converter() {
        if (handle == reinterpret_cast<iconv_t>(-1)) fail("the C library has no GBK converter");
    }
    ~Converter() { iconv_close(handle); }

    // Naming the byte order lets iconv read a `char32_t` straight from memory.
    iconv_t handle = iconv_open("GBK", std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
};

}  // namespace

uint16_t gbkCode(char32_t character) {
    thread_local const Converter converter;

    uint8_t bytes[2] = {};
    auto* in = reinterpret_cast<char*>(&character);
    auto* out = reinterpret_cast<char*>(bytes);
    size_t inLeft = sizeof character;
    size_t outLeft = sizeof bytes;
    // Besides -1 for a failure, iconv returns the count of inexact conversions, so those give 0
    // too.
    if (iconv(converter.handle, &in, &inLeft, &out, &outLeft) != 0) return 0;
    // No room left means two bytes: 0xB0 0xA1 become 0xB0A1. Otherwise 'A' stays 0x41.
    return outLeft == 0 ? bytes[0] << 8 | bytes[1] : bytes[0];
}

}  // namespace quorin
