#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The missions of the stage: their stories, loaded with the stage, queued on NPCs and played.
class ShowMissionLogic : public Object {
public:
    static Ref<ShowMissionLogic> instance;
    static Ref<ShowMissionLogic> getInstance();

    /// Collects and loads the mission stories of the stage being entered, then calls `callback(args)`.
    void initLoad(const Value& request, const Function& callback, const Value& args = {});
    /// Prepares them, once the stage is built.
    void init();
    /// Starts them, waiting for a hold to end when needed.
    void start();
    /// Empties the lists of the stage that is left.
    void disposeInit();
    /// The models that the stage's missions need: {model, dir, par}.
    Value initModelArr = Value::list();

    /// Plays the story, map story or talk that the mission record names and finishes the mission when it
    /// ends; then `finRet(...argas)`.
    static void startMission(const Value& mo, bool isWin = true, const Function& finRet = {},
                             const Value& argas = {});
    /// The end of the running mission story of that mission does not complete it.
    void addCancelFin(std::string_view missionId);
    /// At the end of a fight: finishes the current missions bound to this stage, or starts their stories.
    void checkFightFinMission(int type = 1);
};

}  // namespace quorin
