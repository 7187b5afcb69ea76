#pragma once

#include <cstddef>

/// The bounds that keep hostile data from exhausting the stack or the memory.
namespace quorin::codec {

/// Records, lists and elements within one another.
inline constexpr int kDeepestNesting = 512;
/// The most bytes that one call unpacks or writes.
inline constexpr size_t kLargestOutput = size_t{256} << 20;

}  // namespace quorin::codec
