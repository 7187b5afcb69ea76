#pragma once

#include <cstdint>

namespace quorin {

/// The character's code in GBK (code page 936): lead byte × 256 + trail byte, or the value of its only byte.
/// 0 for a character that GBK does not hold.
uint16_t gbkCode(char32_t character);

}  // namespace quorin
