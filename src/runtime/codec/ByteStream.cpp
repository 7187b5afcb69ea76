/*
 * Turns big-endian bytes into numbers and back. Reads end in `readBytes`, which checks the bounds
 * before it moves the position, so a read that fails leaves the position as it was. Floating-point
 * numbers travel as the bits of an unsigned integer of the same size.
 */
#include "runtime/codec/ByteStream.h"

#include <bit>
#include <utility>

#include "runtime/Error.h"

namespace quorin {

void ByteReader::setPosition(size_t position) {
    // The end itself is a legal position. Anything beyond it would make the subtraction in
    // `remaining()` wrap around.
    if (position > bytes_.size())
        fail("position {} lies beyond the data's {} bytes", position, bytes_.size());
    position_ = position;
}

float ByteReader::readFloat() {
    return std::bit_cast<float>(readUint32());
}

double ByteReader::readDouble() {
    return std::bit_cast<double>(readNumber(sizeof(double)));
}

std::string_view ByteReader::readBytes(size_t count) {
    if (count > remaining()) {
        fail("the data is cut short: {} bytes are wanted at {}, and {} are left", count, position_,
             remaining());
    }
    position_ += count;
    return bytes_.substr(position_ - count, count);
}

uint64_t ByteReader::readNumber(size_t size) {
    uint64_t number = 0;
    // The bytes 0x12 0x34 give 0x1234. Without the cast, a byte of 0x80 or more could be
    // sign-extended and spoil the bits above it.
    for (const char byte : readBytes(size)) number = number << 8 | static_cast<uint8_t>(byte);
    return number;
}

std::string ByteWriter::take() {
    return std::exchange(bytes_, {});
}

void ByteWriter::writeFloat(float number) {
    writeUint32(std::bit_cast<uint32_t>(number));
}

void ByteWriter::writeDouble(double number) {
    writeNumber(std::bit_cast<uint64_t>(number), sizeof(double));
}

// The test lowers `size` before the body uses it, so a size of 2 shifts by 8 and then by 0: high
// byte first.
void ByteWriter::writeNumber(uint64_t number, size_t size) {
    while (size-- > 0) writeUint8(static_cast<uint8_t>(number >> 8 * size));
}

}  // namespace quorin
