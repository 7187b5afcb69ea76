#pragma once

#include <cstdint>

/// What the reader and the writer of AMF3 share.
namespace quorin::amf3 {

/// The first byte of every value.
enum class Marker : uint8_t {
    Undefined,
    Null,
    False,
    True,
    Integer,
    Double,
    String,
    XmlDocument,
    Date,
    Array,
    Object,
    Xml,
    ByteArray,
    IntVector,
    UintVector,
    DoubleVector,
    ObjectVector,
    Dictionary,
};

/// Integers, lengths and references are numbers of 29 bits, stored in one to four bytes.
inline constexpr uint32_t kU29Span = 1 << 29;
/// Set in a byte of such a number when another follows. A fourth byte has eight bits of payload instead.
inline constexpr uint8_t kMoreBytes = 0x80;

/// The low bits of a header. Without `kInline`, the rest is the index of something that came before.
inline constexpr uint32_t kInline = 1;
inline constexpr uint32_t kInlineTraits = 2;
inline constexpr uint32_t kExternalTraits = 4;
inline constexpr uint32_t kDynamicTraits = 8;

}  // namespace quorin::amf3
