#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The registry of missions: which are taken, and how far each has come.
class MissionLogic : public Object {
public:
    /// The states of a mission.
    static constexpr int kNotTaken = -2;
    static constexpr int kFailed = -1;
    static constexpr int kRunning = 0;
    static constexpr int kWon = 1;

    static Ref<MissionLogic> instance;
    static Ref<MissionLogic> getInstance();
    void dispose() override;

    /// Collects the missions that start by themselves, then calls `finRet`.
    void initAutoStartMission(const Function& finRet);
    void addMission(std::string_view id, bool isStart = false);
    void removeMission(std::string_view id);

    int getMissionType(std::string_view missID, std::string_view childId = {});
    Value getCurrMission(const MaybeText& missionID = {});
    int getGroupNum(std::string_view group);
    Value getMainMission();
    /// Mission id to its rows.
    Value renwu;
};

}  // namespace quorin
