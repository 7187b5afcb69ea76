#pragma once

#include "clip/Library.h"

namespace quorin::pack {

/// The entry of a library's `aliasObj` for a figure of parts, or for skeleton data that is written out.
Value skeletonEntry(Library& library, const Node& source);

}  // namespace quorin::pack
