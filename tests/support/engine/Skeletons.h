#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin::test {

/// A skeleton entry as it is once loaded, for a library's `aliasObj`: a figure 40 wide and 120 high that
/// stands on its origin, with frames of 0.1 s. Its animations "idle", "swing" and "fall" are the labels of
/// the frames 0 to 3, 4 to 7 and 8 to 11. "idle" has the second name "待机", and "fall" does not loop.
///
/// The keys of the JSON text `more` are added, or replace those.
Value skeletonEntry(std::string_view more = "{}");

}  // namespace quorin::test
