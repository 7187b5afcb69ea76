#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class ZAI;
class ZGameSprite;
class ZWorld;

/// The stage builder: it turns a resolved scene and war into a playable stage. It fixes the stage record,
/// lists every library the stage needs, builds the world once they are loaded, and runs the stage: the hero,
/// followers, music, holds, NPCs, placed monsters, death and the daily fight counts. Its source files are
/// in builder/, one for each section below.
class ShowStageLogic : public Object {
public:
    static Ref<ShowStageLogic> instance;
    static Ref<ShowStageLogic> getInstance();

    void construct();
    void dispose() override;

    /// Fights of one stage group a day, per difficulty.
    static constexpr int kMaxStageNum = 3;

    // ---- The load list (builder/LoadList.cpp) ----

    /// Builds the stage record and the load list of the parse record {stage, warID, sceneID}, then calls
    /// `finRet(argas)`.
    void initLoad(const Value& parseObj, const Function& finRet = {}, const Value& argas = {},
                  bool isCheckSceneData = true);

    /// The stage record: the scene row with the chosen war row laid over it.
    Value stageObj;
    /// The stage kind: "1" town, "2_" + id house, "3" world map, "4" and "5" fights.
    std::string uiType;
    /// The current parse record, and {sceneID, warID} of the stage the player came from.
    Value parseObj;
    Value parentStageObj;
    /// The load list: {model, dir, par} entries.
    Value initModelArr;
    /// The stage's NPC records by NPC id, and its placed-monster records.
    Value initShowNPC;
    Value initShowMoster;

    // ---- The build (builder/Build.cpp) ----

    /// Builds the world of the loaded stage. May run again for the same stage.
    void init();
    /// The teardown's step for the builder.
    void turnStageHandle();
    /// One of the "|"-separated names is the stage's name.
    bool checkShowConStage(std::string_view names) const;
    /// The war rows of a group, from the last row to the first; null when none.
    Value getStageGroupArr(const Value& groupID, const Value& arr = {}) const;
    /// The last war row of that id; null when none.
    Value getStageObjById(const Value& warid, const Value& arr = {}) const;
    /// The current-stage record of the switcher.
    Value getCurrStageInfo() const;
    void saveStageInfo();

    /// The world, and the hero, named "user".
    Ref<ZWorld> zw;
    Ref<ZGameSprite> user;

    // ---- The running stage (builder/Run.cpp) ----

    /// Starts the built stage, once no story or talk holds it.
    void start();
    /// The hero, kept when it already shows that clip of that library, else made anew.
    Ref<ZGameSprite> getUser(const MaybeText& libStr = {}, std::string_view mcName = "root");
    /// Places a follower {id, name, model, czModel, ai, czAi, hp}.
    void addFollower(const Value& fo);
    /// Follows the hold state of stories and talks.
    void holdChangeHandle();
    /// The go arrows and markers toward the fight stage's exits.
    void checkShowGo();
    /// Switches to the stage's exit war.
    void out();
    /// Records the way back from `sceneID` and saves.
    void sendOut(const MaybeText& sceneID);

    /// The "a" key may start a talk.
    bool isATalk = false;

    // ---- Background music (builder/Music.cpp) ----

    /// Plays a stage music; none gives the stage's own.
    void setStageMusic(const MaybeText& musicStr = {}, double volume = 1, double eIn = kNaN);
    /// Starts the stage's own music.
    void initMusic();

    // ---- The stage record's upkeep (builder/Upkeep.cpp) ----

    /// Keeps the actors and the camera in the current-stage record, so that the stage can come back as it is.
    void saveCurrStatus();
    void deleteCurrStatus();
    /// Removes the stage followers and their actors.
    void removeFarr();
    /// Forgets what the stage has used up.
    void clearStageInfo();
    /// Saves a fight stage's record, and enters the current war again.
    void flush();
    /// The partner is dead by its record or by the fight record.
    bool checkSoulDie(const Value& data) const;

    // ---- NPCs and placed monsters (builder/Npcs.cpp) ----

    /// The display of the first placed NPC of that name or id.
    Value getNPCByName(std::string_view name);
    /// The record of the first NPC of that name or id, placed or not.
    Value getNPCObject(std::string_view name);
    /// Records a display as an NPC.
    void addNPCObj(std::string_view npcID, const Value& d, const MaybeText& npcName = {});
    /// Takes on town NPCs that a story has placed since the build.
    void checkNpc();
    /// Reveals the monsters hidden under a key.
    void activeConListener(std::string_view conKey);

    // ---- Death, revive and daily fight counts (builder/Death.cpp) ----

    /// The group's entry of the daily-count record, or null. -1 and absence stand for the current ones.
    Value getStageData(const Value& group = {}, const Value& sceneID = {}, int difficult = -1) const;
    /// Fights left today.
    int getStageDataNum(const Value& group = {}, const Value& sceneID = {}, int difficult = -1) const;
    /// Counts one fight of today.
    void addFightNum(const Value& group = {}, const Value& sceneID = {}, int difficult = -1);
    /// Keeps the best results of a finished fight.
    void finStage(const Value& o);
    /// Ends a death: the arena hall, or the church with 1 health point.
    void dieContinue(const MaybeText& warID = {});
    /// Does nothing; the leave-fight confirmation and the death screen call it.
    void dieOut();

    int maxStageNum = kMaxStageNum;
    /// The damage the hero has taken in the current fight.
    static inline double maxHurtNum = 0;
    /// A story waits for the fight to end and takes over the hero's death.
    bool isNoDefaultDieLogic = false;

private:
    // builder/LoadList.cpp
    void addEntryMissions();
    void listPartners();
    void recordParent(const Value& previous, const Value& next);
    void listIcons();
    /// False when the stage has no model, and the switch went elsewhere.
    bool listStageModel();
    void listWorldMapHeads();
    void listMusic();
    void listTownNPCs();
    void listPlacedMonsters();
    void listHero();
    void listWeapon();
    void addModel(const Value& model, std::string_view dir, const Value& par = {});
    void completeLoad();

    /// The pinyin stage library, and the clip in it.
    std::string stageModel_;
    std::string stageMC_ = "root";
    /// The hero's library; none in house scenes.
    MaybeText userLib_;
    /// The pinyin weather, and the blade light.
    MaybeText weather_;
    MaybeText daoguang_;
    Function initFinRet_;
    Value initArgas_;

    // builder/Build.cpp
    void missionModifyHandle(const Event& event);
    void registerCommands();
    /// False when the build ended early, before the world.
    bool buildWorld();
    void keepMapPosition();
    void makeWorld(const Value& lib, std::string_view clip);
    void setUpWorld();
    void disableClosedIcons();
    void placeFollowers();
    void placePartners();

    // builder/Run.cpp
    void showStageFont();
    std::string progressText() const;
    void mergeWeapon();
    void weaponLoadRet(const Value& lib, const Value& cs);
    void placeHero(bool isFollowed);
    void noteHeroInFight();
    void listenToHero();
    void moveHandle(const Event& event);
    void turnDirectionHandle(const Event& event);
    void turnSpriteHandle(const Event& event);
    /// The stage's keys: a true answer keeps the key from the hero.
    Value keyHandle(const Value& key, bool isKeyDown);
    void talkToNearNPC();
    void holdStage();
    void releaseStage();
    void forEachShownFollower(const std::function<void(const Ref<ZAI>&)>& work);
    void inHandle(const Event& event);
    void placeFollower(const Ref<ZGameSprite>& actor, bool isNew);
    void setUpFollower(const Ref<ZGameSprite>& actor, const Value& fo, bool isNew, bool isFight);
    void followerDieHandle(const Event& event);
    void addFollowerHandle(const Event& event);
    /// The last title shown in the toned-down variant, which shows a name once.
    std::string lastStageFontName_;

    // builder/Music.cpp
    struct Music {
        /// The held stage music, and the last one asked for.
        MaybeText stageMusic;
        MaybeText currMusic;
        /// The stage's own music and volume.
        MaybeText srcStageMusic;
        double stageVolume = 1;
        /// A missing music library is loaded once per stage.
        bool isMusicLoad = false;
    };
    void musicLoadRet(const Value& lib, const Value& name);
    Music music_;

    // builder/Upkeep.cpp
    /// The play time and the hero's hit counters start again with a stage.
    void resetStageCounters();
    /// Carries the hero's values on and saves the record, as a new stage begins.
    void keepHeroForNextStage();

    // builder/Npcs.cpp
    struct Npcs {
        /// Key to the monsters hidden under it.
        Value activeConCatch;
    };
    void placeNPCs();
    void placeNPC(const Value& record);
    void setUpNPC(const Value& record, const Ref<DisplayObject>& display);
    bool npcTouchHandle(const Ref<DisplayObject>& display);
    void npcMoveHandle(const Event& event);
    void npcDisposeHandle(const Event& event);
    void npcTurnSpriteHandle(const Event& event);
    void placeMonsters();
    void placeMoster(const Value& record);
    void cage(const Value& record, const Ref<ZGameSprite>& monster);
    void hide(const std::string& key, const Ref<ZGameSprite>& monster);
    void wakeUpByDistance();
    void mosterDieHandle(const Event& event);
    void markKilled(const Value& record);
    void loadInBackground(const Value& records);
    bool isOfThisStage(const Value& record) const;
    void backgroundLoadRet(const Value& lib, const Value& record);
    Npcs npcs_;

    // builder/Death.cpp
    void userHpHandle(const Event& event);
    void userDieHandle(const Event& event);
    void userBatiHandle(const Event& event);
};

}  // namespace quorin
