#pragma once

#include <string_view>

#include "runtime/Event.h"

namespace quorin {

class ZGameSprite;
class ZWorld;

/// Runs a fight: it releases the waves of monsters as the camera reaches the stage's camera sections, sets
/// up each fighter that enters, keeps the fight record, and settles the fight at its end. Its source files
/// are in fight/, one for each section below.
class ParseMosterLogic : public EventDispatcher {
public:
    /// The monsters of a camera section are all beaten; the camera label.
    static constexpr Key EVENT_CLEAR_CAMERA = "EVENT_CLEAR_CAMERA";
    /// No section with a camera area is left.
    static constexpr Key EVENT_CLEAR_STAGE = "EVENT_CLEAR_STAGE";
    /// The fight finish begins; 1.
    static constexpr Key EVENT_CLEAR_MISSION = "EVENT_CLEAR_MISSION";

    /// The fight logic, or null before the first fight.
    static inline Ref<ParseMosterLogic> instance;
    static Ref<ParseMosterLogic> getInstance();

    void construct();
    void dispose() override;

    // ---- Waves by camera section (fight/Waves.cpp) ----

    /// Prepares the stage and lists its wave monsters into `initModelArr`, then calls `finRet(argas)`.
    void initLoad(const Value& stageObj, const Value& initModelArr, const Function& finRet,
                  const Value& argas = {});
    /// Builds the sections and the reward shares, once the world exists.
    void init();
    /// Releases the opening section and arms the camera areas.
    void start();
    /// Starts one section by its label.
    void startMosterByID(std::string_view id);
    /// Takes one monster out of the waves, for a story that brings it on itself; the wave row, or null.
    Value removeByMosterID(std::string_view id, const Value& model = {});
    /// Go arrows, portals and the stage clear.
    void showGo();
    /// The table row of a model id: "fid:" + follower id, else "id:" + monster id.
    Value getModelObj(std::string_view modelID);
    /// Rewrites the model ids of a load list, then calls `finRet(argas)`.
    void getModelArrByID(const Value& arr, const Function& finRet, const Value& argas = {});
    /// A random boss of the group that the id names, or the id itself.
    MaybeText getRandBoss(std::string_view mosterID);
    /// Monsters present: pending spawns and active foes with fight data and an AI.
    int mosterNum() const;
    /// Living foes of a wave row's monster, with the row's pending spawns.
    int getMosterNum(const Value& row) const;

    /// The stage record handed to `initLoad`, and the war whose fight-record entry it uses.
    Value stageObj;
    MaybeText warID;
    /// The war's wave rows; the same list is the record's `mosterArr`.
    Value mostersArr;
    /// The sheets "怪物组" and "怪物表".
    Value mosterGroup;
    Value mosters;
    /// Camera label to the wave rows of sections not yet started; null until built.
    Value checkCamera;
    /// The running wave lists.
    Value currMoserArr;
    /// Labels started since the last cleared section.
    Value startIDArr;
    /// Pending spawns {mo, isLoading}.
    Value addMosterCatch;
    /// Monsters of the war in all, and created so far.
    int totalMosterNum = 0;
    int currMosterNum = 0;
    /// A camera section is being fought, and its label.
    bool isExecingCamera = false;
    MaybeText currCameraLabel;
    /// Every monster of the fight has been beaten; the AI conditions "怪物清空" read it.
    bool isClearMoster = false;
    /// The cleared section's status was saved, so the record now stands at its end.
    bool isClearSaved = false;
    /// Held by a story, talk or guide; guides set it themselves.
    bool _hold = false;
    bool isStart = false;
    /// A cleared section may be saved.
    bool isAutoSave = true;
    /// Game-clock time of the first start since the logic was made.
    double startTime = kNaN;
    Ref<ZWorld> zw;

    // ---- Fighters entering the field (fight/Fighters.cpp) ----

    /// Stops and restarts the fighters for a hold.
    void hold();
    void unhold();
    /// Sets up a fighter that enters the world.
    void mcInitFin(const Ref<ZGameSprite>& p);
    /// Sends fighters outside the view into it, when a camera section starts.
    void checkAllMosterInCamera();
    /// The border step of a starting section.
    void checkShowCurrMosters();

    /// Fighters already set up, fighters waiting to walk into view, areas switched off for a section.
    Value initCatch;
    Value checkInV;
    Value autoLockArea;

    // ---- The fight record (fight/FightRecord.cpp) ----

    /// The saved state of the fight in progress.
    static inline Value fightInfo;
    /// Saves the record, debounced.
    static void saveFightInfo(double delay = 100);
    /// Writes a save that is still waiting, as the game is left.
    static void flushFightInfo();
    /// Saves the status again while the record stands at the end of a cleared section, for what the
    /// section's orbs brought the player after that save.
    void saveAfterClear();
    /// Keeps the gains as they stand when a section begins, for the saves made before it is cleared.
    void holdSectionStart();
    /// Forgets them: the section was cleared, or the gains were paid or the record built afresh.
    static void dropSectionStart();
    /// Takes the stored record back, dropping unsaved changes.
    static void resetFightInfo();
    /// Writes the items used so far into the stored record at once, with what the last of them healed
    /// added to the hero's stored health, and nothing else of the record.
    static void saveItemUses(double healed = 0);
    /// The experience that orbs added to the player's total during the run, saved or not; forgotten here.
    static double takeOrbExp();
    /// One piece of a drop whose pick-up a toast has told, by item id.
    static void noteToldPiece(std::string_view pid);
    /// The pieces told since the record's gains were last paid, {pid: count}; forgotten here.
    static Value takeToldPieces();
    Value getFightInfo() const;
    /// The `minfo` entry of "user", a soul id or a follower name.
    Value getFightInfoByID(std::string_view id) const;
    /// Copies the live state into the record.
    bool updateCurrStatus(bool isTurnStage = false);
    void saveCurrStatus(bool isTurnStage = false);
    /// Records a death of the player's side.
    bool setDieInfo(const Ref<ZGameSprite>& zg);
    /// Adds a gain to the record; for soul pieces, whether the partner can now be recruited.
    Value addFightInfo(std::string_view key, const Value& val);
    /// Marks the current war cleared.
    void clearStage();

    // ---- Settlement and finish (fight/Settlement.cpp) ----

    /// Gives a new monster its share of the war's gold, experience and drops.
    void formatDieInfo(const Ref<ZGameSprite>& p, const Value& mo = {});
    /// Pays the fight's gains into the player record; the settlement record, or null.
    Value jiesuan(bool isFightFin = false, int type = 0);
    /// The fight finish, once the waves are all beaten.
    void fightFin();
    /// The hero stands again where he fell: a finish that came while he lay there is taken up now.
    void heroRevived();
    /// The end of the fight, once the victory screen is closed.
    void fightFinEnd();
    /// Leaves the stage backwards; whether it did.
    bool chetui();
    /// Makes a group flee, with an optional cry.
    void runAway(const MaybeText& talkStr = {}, std::string_view group = "0", int type = 0);

    /// Gold and experience of the war not yet handed out, the share per monster, and the drops left.
    double infoMoney = kNaN;
    double infoExp = kNaN;
    double infoAddMoney = 0;
    double infoAddExp = 0;
    Value infoProp;
    /// After the victory screen the player goes on through a portal.
    bool isContinue = false;
    /// The waves were all beaten while the hero lay fallen, and the finish waits for his revive.
    bool isFinWaitingForHero = false;
    /// The stage group entered by going on; counted at the next stage change.
    Value nextGroup;

private:
    // fight/ParseMosterLogic.cpp
    void registerCommands();
    void turnStageHandle(const Event& event);

    // fight/Fighters.cpp
    /// The damage hook of the player and of every fighter set up.
    void underAttack(const Event& event);
};

}  // namespace quorin
