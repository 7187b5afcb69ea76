/*
 * Converts between fixed-width numbers and big-endian bytes, with one class for each direction.
 * The reader moves a position through a view, and its reads go through `readBytes`, so the bounds
 * are checked in one place. The writer gathers bytes in a string that `view` shows and `take`
 * hands over.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

/// Reads big-endian numbers from bytes that it borrows. Reading past the end throws an `Error`.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    size_t position() const { return position_; }
    void setPosition(size_t position);
    // Cannot wrap below zero, because `setPosition` and `readBytes` both refuse to pass the end.
    size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return remaining() == 0; }

    uint8_t readUint8() { return static_cast<uint8_t>(readBytes(1)[0]); }
    uint16_t readUint16() { return static_cast<uint16_t>(readNumber(2)); }
    uint32_t readUint32() { return static_cast<uint32_t>(readNumber(4)); }
    // The cast keeps the bits: 0xFFFF reads as -1.
    int16_t readInt16() { return static_cast<int16_t>(readUint16()); }
    int32_t readInt32() { return static_cast<int32_t>(readUint32()); }
    float readFloat();
    double readDouble();
    // The view points into the borrowed bytes and is good only as long as they are.
    std::string_view readBytes(size_t count);

private:
    // `size` may be at most 8; with more, the leading bytes would be shifted out.
    uint64_t readNumber(size_t size);

    std::string_view bytes_;
    size_t position_ = 0;
};

/// Appends big-endian numbers to a growing buffer.
class ByteWriter {
public:
    size_t size() const { return bytes_.size(); }
    // A later write may move the buffer, so the view must not be kept across one.
    std::string_view view() const { return bytes_; }
    /// Hands the bytes over and starts empty again.
    std::string take();

    void writeUint8(uint8_t number) { bytes_.push_back(static_cast<char>(number)); }
    void writeUint16(uint16_t number) { writeNumber(number, 2); }
    void writeUint32(uint32_t number) { writeNumber(number, 4); }
    void writeInt16(int16_t number) { writeUint16(static_cast<uint16_t>(number)); }
    void writeInt32(int32_t number) { writeUint32(static_cast<uint32_t>(number)); }
    void writeFloat(float number);
    void writeDouble(double number);
    void writeBytes(std::string_view bytes) { bytes_ += bytes; }

private:
    void writeNumber(uint64_t number, size_t size);

    std::string bytes_;
};

}  // namespace quorin
