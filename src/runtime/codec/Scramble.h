#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// The shift that requests, replies and stored tables are disguised with. It keeps out the casual eye and no
/// more. The launcher, the engine and the server all speak it.
namespace quorin::scramble {

/// The sum of the first, sixth and ninth UTF-16 units of a key text; 0 for a shorter text.
int shiftOf(std::string_view keyText);
/// Adds `amount` to every UTF-16 unit, wrapping around. The opposite amount undoes it.
std::string shift(std::string_view text, int amount);
/// JSON text that is still valid UTF-8 once shifted: what would become half of a surrogate pair, or is one,
/// is written as an escape.
std::string jsonFor(const Value& value, int amount);

}  // namespace quorin::scramble
