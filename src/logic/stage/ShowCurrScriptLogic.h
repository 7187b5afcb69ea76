#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class ZGameSprite;
class ZWorld;

/// The stage switcher, through which every scene change goes: it may refuse or hold a switch, tears the old
/// scene down, finds the scene and war rows of the map table and drives the load chain to the new stage's
/// start. It also keeps the current-stage record, which says where the role is and what the stage has used
/// up. Its source files are in switcher/, one for each section below.
class ShowCurrScriptLogic : public EventDispatcher {
public:
    /// The old scene is being torn down.
    static constexpr Key EVENT_TURN_STAGE = "EVENT_TURN_STAGE";
    /// The entry of a built stage has ended; the datum is the stage's UI type.
    static constexpr Key EVENT_START = "EVENT_START";
    /// The war to which a missing scene leads, unless the global table names another.
    static constexpr std::string_view kFallbackWarID = "无明之城";

    static Ref<ShowCurrScriptLogic> instance;
    static Ref<ShowCurrScriptLogic> getInstance();

    void construct();
    void dispose() override;

    // ---- The switch (switcher/Switch.cpp) ----

    /// Switches to a scene, a war, or a war of a scene. `isDisposeAll` false skips the teardown; with
    /// `isSave` the role comes back there at its next login. The switch completes later.
    void parse(const MaybeText& sceneID, const MaybeText& warID = {}, bool isDisposeAll = true,
               bool isSave = false);
    /// The pending switch, 100 ms after `parse`, on a wall-clock timer.
    void continueParse();
    /// The hero of the stage builder.
    Ref<ZGameSprite> user() const;
    /// The stage record of the stage builder.
    Value stageObj() const;

    /// The war id of a switch that an interceptor holds back; the story manager reads and clears it.
    MaybeText outingWarID;
    /// The scene id of that held switch, so that a switch by scene id alone can be repeated whole.
    MaybeText outingSceneID;
    /// False from the teardown until the entry of the new stage has ended.
    bool isEffectFin = false;
    /// A death was turned into a revive switch: the builder saves the next stage's ids even without a
    /// previous stage.
    bool isSaveStageInfo = false;
    /// The scene was started from the designer tool.
    bool isDebug = false;
    /// True only while the core library re-sends the turn-stage event for a refresh.
    bool isFlush = false;
    /// A switch stops after the teardown, for memory debugging.
    bool isMemoryDebug = false;
    /// Libraries loaded when a war that keeps its libraries was entered; the next purge spares them.
    std::vector<std::string> nextPreload;
    /// The war list being read, for error texts.
    std::string currLoadJobj;

    // ---- The load chain and the entry (switcher/LoadChain.cpp) ----

    /// The stage builder has assembled its load list.
    void initStageFin(const Value& parseObj);
    /// The mission binder has collected the stage's mission stories.
    void initMissionFin(const Value& parseObj);
    /// The plugins' load steps are done: purge, then load the queue.
    void initLoadPluginRet();
    void loadProgress(double p);
    /// Everything is loaded and the preload steps have run: build the stage.
    void preloadFin();
    /// The end of the entry, 500 ms after the build, or when the full-screen video ends.
    void effectFin();
    /// Queues a list of {model, dir, par}.
    void addLoadModelArr(const Value& list);

    // ---- The current-stage record (switcher/StageRecord.cpp) ----

    /// Installs a saved stage record and switches to it. A record that names no scene belongs to a new role.
    void setCurrGameStageInfo(const Value& stageInfo, bool isDisposeAll = true);
    /// Saves the current stage record through the player record, 100 ms later.
    void saveCurrGameStageInfo();
    /// A value carried between stages; a null one deletes the key.
    void setFightObj(std::string_view key, const Value& val, bool isAutoSave = false);
    /// Null without a record.
    Value getFightObj(std::string_view key) const;
    void removeFightObj(std::string_view key);
    /// Keeps a living actor's health and power for the next stage.
    void saveFightObj(const Ref<ZGameSprite>& actor);
    /// The level-up effect's hook: outside fights the hero's values are kept and saved.
    void userLevelup();
    /// Fills the live values of the running fight, or the stored ones, into a fight-data record of the
    /// player's side: health, power and running buffers. Other records are left alone.
    void formatFightData(const Value& fightData);
    /// A follower for this stage only; `zg` is its actor, when it has one.
    void addWarFollower(const Value& fightData, const Ref<ZGameSprite>& zg = nullptr);
    void removeWarFollower(const Value& fightData);
    /// Numbers and orders war rows by group, in place, and then filters them by their conditions.
    static void formatWarArr(const Value& warArr, bool isCheckCon = true);
    /// Drops the rows whose condition fails, and those that a holding conditional row of their war replaces.
    static void checkWarCon(const Value& warArr);
    /// By the map table.
    static Value waridToSceneid(const MaybeText& warID);
    /// The scene row under `id`, or that of the scene of war `id`; null when there is none.
    static Value getSceneObjByWarID(const MaybeText& id);

    /// Where the role is, and what the stage has used up. Absent for a new role.
    Value currGameStageInfo;

    // ---- Teardown and holds (switcher/Teardown.cpp) ----

    /// Removes everything the old scene left. With `isDispose` the hero stays and no overlay is shown.
    void disposeAll(bool isDispose = false);
    /// Lets the stage's actors, partners, timers and exits run again.
    void unHoldAll();
    /// Called whenever a texture restore is queued or has finished, with the number still queued.
    void textureRestory(bool isAdd, const Value& restore, int remaining);

    // ---- Developer commands (switcher/Debug.cpp) ----

    /// Releases the parts of memory that `p` names (all when empty), after a teardown.
    void clearAllMemory(std::string_view p);
    /// Logs what is still alive after a teardown.
    void memoryDisposeCheck();

private:
    // switcher/Switch.cpp
    struct Switching {
        MaybeText pSceneID;
        MaybeText pWarID;
        /// The first switch after start skips the teardown.
        bool isFirst = true;
        /// The wall-clock timer of the continuation, or 0.
        int delayContinue = 0;
    };
    bool isHeld(const MaybeText& sceneID, const MaybeText& warID) const;
    bool isHeldByInterceptor(const MaybeText& sceneID, const MaybeText& warID);
    void leaveStage(const MaybeText& warID);
    void mapTableLoaded(const Value& table);
    void enterWithoutScene(const Value& table, const MaybeText& warID, const MaybeText& fallback);
    void enterScene(const Value& row, const std::string& sceneID, MaybeText warID);
    void loadStageInfoRet(const Value& rows, const Value& parseObj);
    void chooseWarRow(const Value& parseObj, const Value& rows);
    void reportWarListError(std::string_view error, const Value& parseObj, const Value& rows);
    void setCurrStageProperty(const Value& parseObj);
    void checkDisposeLib(const Value& stage);
    Switching switching_;

    // switcher/LoadChain.cpp
    struct Loading {
        /// When the queued load started, for the log.
        double startTime = 0;
    };
    void restoreStageStatus();
    void enterStage();
    Loading loading_;

    // switcher/Teardown.cpp
    struct Holding {
        /// The black quad of a texture restore.
        Ref<DisplayObject> restoryQ;
        /// The game-clock timer of the delayed skill-effect load, or 0.
        int delayLoadSkillEffect = 0;
    };
    static constexpr Key kRestoryOwner = "restory";
    void releaseScene(bool isDispose);
    void releaseHero(const Ref<ZGameSprite>& hero);
    void turnStageHandle(const Event& event);
    void holdAll();
    void resumeWorld(ZWorld& world);
    void holdChangeHandle();
    void storyUnHoldListener();
    void loadSkillEffect();
    Holding holding_;

    // switcher/Debug.cpp
    struct Debugging {
        /// What `createdebug` made.
        Ref<DisplayObject> cq;
    };
    void registerCommands();
    void createDebug(std::string_view type);
    static void disposeWorld();
    Debugging debugging_;
};

}  // namespace quorin
