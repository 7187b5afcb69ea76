#pragma once

#include "game/connserver/vmserver/VMServer.h"

namespace quorin::vmserver {

/// Answers "getScript" with the script of a scene, the record from which a client starts it: {stage, npc} for
/// a town, {stage, fightID, mosterGroup} for a fight. What the tables do not hold is refused.
///
/// | `action`   | builds |
/// |---|---|
/// | "main"     | the town that was built last; before the first, the starting scene of the role's job |
/// | "fightFin" | the map, after settling the fight whose result is the JSON text in `method` |
/// | "fight"    | the scene `method`, fighting the war `cs` |
/// | any other  | the scene `method`, whose parent stage is `cs` |
struct GetCurrScript {
    static void parse(const Continuation& cs);
};

}  // namespace quorin::vmserver
