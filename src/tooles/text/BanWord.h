#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

/// The words that no name may contain.
namespace quorin::BanWord {

extern std::vector<std::string> strv;

/// The first listed word that `name` contains, whatever the case of its letters A to Z.
MaybeText getIsBan(std::string_view name);
/// `getIsBan` of the simplified form of a name that a player typed, else of the name as typed: the
/// conversion also changes some everyday simplified characters.
MaybeText getIsBanTyped(std::string_view typed);

}  // namespace quorin::BanWord
