#pragma once

#include <string>
#include <vector>

#include "runtime/Value.h"

#include "runtime/Event.h"

namespace quorin {

/// The registry of missions: the mission table, which missions are taken and how far each has come, the main
/// mission that the player tracks, rewards and completion, the kill counters, and where a mission leads on
/// the world map. A mission id needs no table rows: ids without rows serve as flags and counters.
class MissionLogic : public EventDispatcher {
public:
    /// The states of a mission or of one of its children.
    static constexpr int kNotTaken = -2;
    static constexpr int kFailed = -1;
    static constexpr int kRunning = 0;
    static constexpr int kWon = 1;

    // Events; the comments give their data.
    /// A state record or the main mission changed; none.
    static constexpr Key EVENT_MISSION_MODIFY = "EVENT_MISSION_MODIFY";
    /// A mission was taken or restarted by its plain id; its row list (none without rows).
    static constexpr Key EVENT_ADD_MISSION = "EVENT_ADD_MISSION";
    /// A current mission was removed; its row list.
    static constexpr Key EVENT_REMOVE_MISSION = "EVENT_REMOVE_MISSION";
    /// A row got its result; the row.
    static constexpr Key EVENT_MISSION_FIN = "EVENT_MISSION_FIN";

    static Ref<MissionLogic> instance;
    static Ref<MissionLogic> getInstance();
    /// Reads the kill counters and registers the console commands.
    void construct();
    void dispose() override;

    /// Mission id to its rows, sheet "任务表".
    Value renwu;
    /// Sheet "任务功能状态表", kept for other readers.
    Value funState;
    /// The rows that start by themselves when their condition holds.
    Value autoStartMission;

    // ---- Taking, removing and asking (MissionLogic.cpp) ----

    /// Loads the table once, collects the missions that start by themselves, then calls `fun`.
    void initAutoStartMission(const Function& fun);
    /// Takes a mission, or changes its counter or text value. With `isInit` a current mission starts afresh.
    void addMission(std::string_view id, bool isInit = false, double timeout = 0);
    void removeMission(std::string_view id);
    void removeMissionGroup(std::string_view group);
    /// Takes every mission that starts by itself, is not taken and whose start condition holds.
    void addAutoMission(const Value& parseObj = {});
    /// The state map, or one state record; null while the role has no tag object. Sweeps the ended
    /// periodic missions first.
    Value getCurrMission(const MaybeText& missionID = {});
    int getMissionType(std::string_view missID, std::string_view childId = {});
    bool getIsFin(std::string_view missID, std::string_view childId = {});
    bool getIsFinMO(const Value& mo);
    /// {type, time} of the whole mission or of one child, or null.
    Value getFinObj(std::string_view missID, std::string_view childId = {});
    Value getFinObjMO(const Value& mo);
    /// The row's `childId`, or its position in its mission's rows.
    std::string getMOChildID(const Value& mo);
    /// The row of that child id, searched from the last; for "0" the first row when none has it.
    Value getMissionDataById(std::string_view missionID, std::string_view childId = "0");
    Value getMissionData(const Value& mo);
    /// The counter of a current mission, -1 when it is not current.
    int getMissionNum(std::string_view missionID);
    /// The order number of the first current mission of that group.
    int getGroupNum(std::string_view group);
    /// The row of the mission the player tracks.
    Value getMainMission();
    void setMainMission(std::string_view mid, const MaybeText& childId = {});

    // ---- Rewards, completion and kills (Rewards.cpp) ----

    void addMissionReward(std::string_view reward);
    /// The completion test of a completion string; for a reward string, whether the player can pay it.
    bool checkIsFin(std::string_view str, const Value& mo = {});
    /// Whether the row's item and kill targets are reached.
    bool checkAutoFinLogic(const Value& mo);
    /// Finishes a row by its type.
    void missionFin(const Value& mo, bool isWin = true, bool isForceFin = false);
    /// Grants a row's reward and takes its follow-up missions, without marking it.
    void finMission(const Value& mo, int type);
    /// Marks a child, or the whole mission, with a result and finishes what follows from it.
    void setMissionFin(std::string_view missionID, const MaybeText& childId = {}, int type = kWon);
    /// A row named by "id" or "id_childId".
    void setMissionFinById(std::string_view str, bool isForce = false);
    /// Whether the row's finish is being granted now; a bag change that this grant causes must not
    /// finish it again.
    bool isFinishing(const Value& mo) const;
    /// Normalises the row types of one mission.
    void checkMainFromArr(const Value& arr);
    /// Counts a kill; the kill keys that counted, or null.
    Value addKillMoster(std::string_view mosterID, int num = 1);
    /// With both, the kills of that monster for that kill key; otherwise all kills ever.
    int getKillMosterNum(const MaybeText& mosterID = {}, const MaybeText& key = {});
    /// Always, or with false only when kills were counted since the last save.
    void saveAchievement(bool isAbsSave = true);

    // ---- World-map look-ups and console commands (Lookups.cpp) ----

    /// The map-configuration row toward which a mission leads.
    Value getMainMissionSceneObj(std::string_view sceneid = "map", const Value& mo = {});
    /// Follows exits from a stage toward a scene.
    static Value checkSceneID(std::string_view sceneid, std::string_view stageID, const Value& arr = {});
    Value getStageObjById(std::string_view stageID, const MaybeText& sceneid = {}, const Value& arr = {});
    /// The town-NPC row of an NPC id, or null.
    Value getNPCObject(std::string_view npcId);

private:
    void loadTableRet(const Value& libObj, const Function& fun);
    /// The rows of a mission; none for an id without rows.
    Value missionRows(std::string_view id) const;
    /// The saves, analytics and events that follow a change made by `addMission`.
    void announceAdded(const std::string& id, const Value& record, const Value& rows, bool isPlain);
    /// The state of a mission without a record: a chain of one group reads as won before its current one.
    int groupState(std::string_view missID);
    /// The main mission when none is tracked: the first open main-line row, else the last open named row.
    Value chooseMainMission();
    /// Drops periodic missions whose time is up.
    void sweepTimeouts();
    /// The kill targets of every "怪物" item of the rows.
    void registerKillTargets(const Value& rows);
    void registerKillTarget(const std::string& key, std::string_view value);
    void dropKillTarget(const std::string& key);
    /// Marks finished the kill entries of every row, or of the row of one child.
    void markRowKillsFinished(const Value& rows, const MaybeText& childId);
    void acceptFollowUps(std::string_view ids);
    /// One `i` or `eq` item of a reward: a positive count grants, a negative one takes away.
    void grantItem(std::string_view value);
    void grantEquipment(std::string_view value);
    /// Whether every row of the mission is periodic (type "9").
    bool allPeriodic(std::string_view id) const;
    /// Marking one child, and the rows that its result finishes by themselves.
    void finishChild(const std::string& id, const std::string& childId, int type, const Value& record,
                     const Value& rows);
    /// The pieces that the hero owns of one equipment id, as listed.
    std::vector<Value> ownedPieces(std::string_view equipId) const;
    bool checkIsFinItem(std::string_view key, const std::string& value, bool hasValue, const Value& mo);
    void addCommands();
    /// The console's "clearmission": every mission state, kill counter and resume row.
    void clearAll();

    /// The per-user store "achievement": the kill counters.
    Value achievement_;
    bool achieveModify_ = false;
    /// The per-user store "mainMission", once read.
    Value mainMission_;
    std::string nearAddMissionId_;
    bool isTableLoaded_ = false;
    /// While the sweep runs, the state queries that it causes do not start it again.
    bool isSweeping_ = false;
    /// The rows whose finish by `missionFin` is being granted.
    std::vector<Value> finishing_;
};

}  // namespace quorin
