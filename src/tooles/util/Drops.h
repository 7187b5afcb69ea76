#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// What designer data leaves to chance: drop lists, soul stones of a quality, and the player's random
/// monsters. Each lookup gives null when it finds nothing.
namespace quorin::Util {

/// Draws from a drop list by weight, no row twice. The result lists the table's own rows, with the resolved
/// count written into their `num`. `otherInfo` is the context of the rows' conditions.
Value getPropById(std::string_view id, const Value& otherInfo = nullptr);
/// The same for several lists, their ids joined by "|".
Value getPropByStr(std::string_view str, const Value& otherInfo = nullptr);
/// The item record of {type, id}; `type` 1 means equipment.
Value getPropData(const Value& obj);

/// The monster record that "魂石:" followed by a quality, a monster id or "id:主角" stands for.
Value getRandomPropData(std::string_view id, int type = 0);
/// The monster records among which a soul of quality `q` is picked; an owned soul may stand twice, which
/// doubles its chance. `type` 1 leaves out the monster types 3, 4 and 6.
Value getRandSoulDataArr(int q, int type = 0);

// A placeholder in braces stands for the monster that a story has chosen for this player.

/// The chosen monster's row.
Value getMosterData(std::string_view model);
/// The text with the chosen monster's model in place of the placeholder; unchanged without one.
std::string formatModel(std::string_view model);
/// The chosen monster's key alone; the unchanged text without one.
std::string formatModelID(std::string_view model);

}  // namespace quorin::Util
