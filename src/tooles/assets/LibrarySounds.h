#pragma once

#include <string_view>

#include "runtime/Value.h"

/// The sounds of a library or module: a record from name to compressed bytes.
namespace quorin::LibrarySounds {

/// Decodes them now, so that their first use does not stall a frame. A damaged one is logged and taken out.
void decode(const Value& sObj, std::string_view libraryName);
/// Stops them, and frees their decoded form.
void stop(const Value& sObj);
/// Frees their bytes too.
void dispose(const Value& sObj);

}  // namespace quorin::LibrarySounds
