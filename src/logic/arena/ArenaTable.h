#pragma once

#include <string_view>

#include "runtime/Value.h"
#include "tooles/util/Forwarding.h"

/// The arena table "jingjichang.jobj" and the arena's progress tags, which the colosseum, its entry screen
/// and its counter read alike.
namespace quorin::arena {

/// Sheet "竞技场": the tier records; null when the table is missing.
Value tiers();
/// The tier of that id, searched from the end of the list; null when there is none.
Value tier(int id);
/// The alternatives of the commentary sheet "解说" under `key`: the first row's `talk`.
Value commentary(std::string_view key);
/// One of the ";"-separated alternatives, picked at random; nothing when none is given.
MaybeText pick(const Value& alternatives);
/// An integer progress tag; absent counts as 0.
int tagInt(std::string_view key);
void setTag(std::string_view key, const Value& value);
/// The completion mark "arenaFin".
bool isFin();
void setFin(bool fin);

/// Calls a function that the scene's scripts publish; a missing one, or its failure, is ignored.
void sceneCall(std::string_view name, const Value& argument = {});
/// The crowd cheers, through the scene's script "欢呼"; a burst cheers again every 100 ms, `times` times.
void cheer();
void cheerBurst(int times);
/// Adds `change` to the player's reputation and says so by a toast, since no screen on the way shows it.
void changeReputation(int change, double tipMs = Util::kTipMs);

}  // namespace quorin::arena
