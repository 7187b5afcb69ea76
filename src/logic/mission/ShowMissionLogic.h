#pragma once

#include <set>
#include <string>

#include "runtime/Object.h"

namespace quorin {

class Event;

/// The missions of the stage: their stories, loaded with the stage, queued on NPCs and played.
class ShowMissionLogic : public Object {
public:
    static Ref<ShowMissionLogic> instance;
    static Ref<ShowMissionLogic> getInstance();
    /// Listens to the mission registry and to the bag, until the restart.
    void construct();
    void dispose() override;

    /// Collects and loads the mission stories of the stage being entered, then calls `callback(args)`.
    void initLoad(const Value& request, const Function& callback, const Value& args = {});
    /// Prepares them, once the stage is built.
    void init();
    /// Starts them.
    void start();
    /// Empties the lists of the stage that is left.
    void disposeInit();
    /// The models that the stage's missions need: {model, dir, par}.
    Value initModelArr = Value::list();
    /// The story rows and the mission id that the designer tool hands in for its next stage load.
    Value debugStoryArr;
    std::string debugStoryID;

    /// Plays the story, map story or talk that the mission record names and finishes the mission when it
    /// ends; then `finRet(...argas)`.
    static void startMission(const Value& mo, bool isWin = true, const Function& finRet = {},
                             const Value& argas = {});
    /// At the end of a fight: finishes the current missions bound to this stage, or starts their stories.
    void checkFightFinMission(int type = 1);
    /// The next end of a story of that mission does not finish it.
    void addCancelFin(std::string_view missionID);
    /// Plays a talk, or parks it while the game is held. Called with no talk by the hold-state listener,
    /// it resumes what was parked: stories first, the latest first.
    void checkStartTalk(const std::string& talkId = {}, const Function& finRet = {}, const Value& argas = {});

private:
    /// Binds a row to the stage: its story to the list, or the row to its NPC.
    void checkMO(const Value& mo, bool isInit, const Value& parseObj = {});
    void addNpcMission(const Value& npcRecord, const Value& mo);
    void removeMO(const Value& mo);
    /// The end of every story and talk started here.
    void missionFin(const Value& mo = {}, bool isWin = true, const Function& finRet = {},
                    const Value& argas = {});
    void checkStartMO(const Value& mo);
    // Loading: the stories of the stage are read ahead, and the models they need are collected.
    void bindMissions(const Value& request);
    void addFightStory();
    void loadStories();
    void storyArrived(const std::string& file, const Value& rows);
    void loadProgress(double progress);
    void loadNextStory();
    void modelsArrived(const Value& models);
    void callLoadFin();
    std::string storyFolder(const std::string& file) const;
    /// Starts a stage-start entry; true when its story was started.
    bool startEntry(const Value& entry, bool isStartedBefore);
    void playEntry(const Value& entry);
    bool playStory(const Value& rows, const Value& mo, bool isStartHoldInit = false);
    void forgetParked();
    void playMission(const Value& mo, bool isWin, const Function& finRet, const Value& argas);
    void checkNpcLater();
    void addMissionHandle(const Event& event);
    void removeMissionHandle(const Event& event);
    void missionFinHandle(const Event& event);
    void modifyPropHandle();
    /// The open rows of each current mission without a whole result, each mission's from the last.
    std::vector<std::vector<Value>> openRows();
    /// The NPC record of an NPC id in the stage, or absent.
    static Value npcRecord(const Value& mo);
    std::string storyFile(std::string_view storyId) const;

    /// Story file name to {mo, type, arr, sm}.
    Value storyIDObj_;
    /// Stage-start entries that hold, and talk starts {talkId, finRet, argas}, waiting for the hold to end.
    std::vector<Value> catchStoryArr_;
    std::vector<Value> checkStartTalkCatch_;
    /// Story file name to its rows, as the load delivers them.
    Value loadedStories_;
    std::vector<std::string> initStoryIDArr_;
    std::set<std::string> cancelFin_;
    Function startMissionFinRet_;
    Value startMissionFinArgas_;
    Function loadFinRet_;
    Value loadFinArgas_;
    double cnpc_ = 0;
};

}  // namespace quorin
