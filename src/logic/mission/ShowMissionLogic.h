#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The missions of the stage: their stories, loaded with the stage, queued on NPCs and played.
class ShowMissionLogic : public Object {
public:
    static Ref<ShowMissionLogic> instance;
    static Ref<ShowMissionLogic> getInstance();

    /// Plays the story, map story or talk that the mission record names and finishes the mission when it
    /// ends; then `finRet(...argas)`.
    static void startMission(const Value& mo, bool isWin = true, const Function& finRet = {},
                             const Value& argas = {});
};

}  // namespace quorin
