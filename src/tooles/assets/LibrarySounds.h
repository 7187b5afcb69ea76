#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin {
class DisplayLoader;
}

/// The sounds that come with a library or a module. They are decoded as it loads, so that their first use
/// does not stall a frame; a damaged one is logged by name and left out.
namespace quorin::LibrarySounds {

void decode(const Value& library);
void decode(const Ref<DisplayLoader>& module, std::string_view fileName);
/// These stop the sounds, and free them.
void dispose(const Value& library);
void dispose(const Ref<DisplayLoader>& module);

}  // namespace quorin::LibrarySounds
