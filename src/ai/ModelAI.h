#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/AnimationClock.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;
class FollowAI;
class RunAwayAI;
class ZuandiAI;
class ZAI;
class ZGameSprite;
class ZWorld;

namespace ai {

/// The parameters of a distance or speed trigger key, parsed once and shared by the rows of that key.
struct KeyParams {
    /// The key's parameters as a record, names with capitals lower-cased.
    Value raw;
    /// The scaled distance or speed of the key.
    double num = kNaN;
    /// "<" or ">" of a speed key.
    char symbol = 0;
    /// "最小距离" of a skill key, scaled; NaN when none.
    double minDist = kNaN;
    /// "最小距离高度": height tolerance in flight, unscaled; NaN when none.
    double minHeight = kNaN;
    bool isActive = false;
    bool ignoreLane = false;
    bool sameLane = false;
    bool otherLane = false;
    /// "上挑" or "敌人空中": only at an airborne foe.
    bool isLauncher = false;
    /// "格挡".
    bool isGuard = false;
    /// "禁止自己".
    bool noSelf = false;
};

/// One test of a row condition.
struct Condition {
    enum class Kind {
        Variable,
        GlobalVariable,
        UnderAttackNum,
        FoeNum,
        OwnNum,
        TargetDistance,
        TargetControlled,
        Label,
        ParentLabel,
        NotTalking,
        Hp,
        SameLine,
        OtherLine,
        Facing,
        Back,
        SameGroup,
        OtherGroup,
        MonstersCleared,
        MonstersLeft,
        NotHeld,
        NotHit,
        Hit,
        NotStunned,
        Stunned,
        TargetSameLine,
        TargetOtherLine,
        TargetSpeed,
        OwnMelee,
        OwnWithoutBuffer,
        OwnHp,
    };
    /// One item name:test of a variable list.
    struct VariableTest {
        std::string name;
        /// 'n' null, '=' equal, '>' at most, '<' at least, '!' not equal as numbers.
        char op = '=';
        Value value;
        double number = kNaN;
    };

    Kind kind = Kind::Label;
    /// The first character of the value, or "<=" and ">=" as '{' and '}'.
    char op = 0;
    double number = kNaN;
    std::string text;
    /// "否" of "目标被控".
    bool isNo = false;
    std::vector<VariableTest> variables;
};

/// A row of an AI table with what the AI keeps on it: its texts parsed once, its cool-down and count.
struct Row {
    /// The AI's own copy of the record; the datum of `EVENT_AI_TURN`.
    Value rec;
    double order = kNaN;
    /// `action` parsed; null when the row has none.
    Value actionObj;
    bool isParsed = false;
    /// The label groups of the action item "动作", each a list of steps; empty without the item.
    std::vector<std::vector<std::string>> dzarr;
    bool hasLabels = false;
    /// The row condition, parsed; `hasCondition` false when the row has none.
    std::vector<Condition> childConObj;
    bool hasCondition = false;
    bool ignoresSilence = false;
    bool isConditionParsed = false;
    Value cd;
    Value initCD;
    /// The chance in per cent; NaN when the row has none or it is no number.
    double probability = kNaN;
    bool hasProbability = false;
    bool isProbabilityRead = false;
    double exectime = kNaN;
    double cdNum = kNaN;
    double minCD = kNaN;
    double maxCD = kNaN;
    /// Firings left; -1 while unlimited.
    int num = -1;
    double delay = kNaN;
    bool isAirRow = false;
    /// While a follow started by this row is under way; NaN otherwise.
    double startTime = kNaN;
    /// The row's action is being carried out right now.
    bool isRunning = false;
    std::shared_ptr<KeyParams> cobj;
};

using RowPtr = std::shared_ptr<Row>;

/// A list of rows with the cursor of its one-in-turn firing.
struct RowList {
    std::vector<RowPtr> rows;
    double et = 0;
    int i = 0;
    int si = 0;
};

/// Rows grouped by the distance or speed of their key.
struct RowGroup {
    double num = kNaN;
    char symbol = 0;
    std::vector<RowPtr> arr;
};

/// Rows that fire when a percentage or head count passes a number.
struct Threshold {
    char fh = '=';
    double num = kNaN;
    std::vector<RowPtr> arr;
};

using LabelRows = std::map<std::string, std::vector<RowPtr>, std::less<>>;

}  // namespace ai

/// The table-driven combat AI of one fighter. A designer writes a monster's, boss's or partner's behaviour as
/// an AI table: trigger keys, each with rows; a row names an action and the gates through which it fires.
/// Triggers are events of the fighter, its target and the world, distances and speeds measured on the tick,
/// and idleness. Like the host, it only presses keys, turns, changes lanes, runs and plays labels.
class ModelAI : public Object, public Animatable {
public:
    static constexpr std::string_view kQualifiedName = "com.velkor.quorin.ai.ModelAI";

    /// Made by the host, by class name.
    void construct(const Ref<ZAI>& ai);

    // ---- Table, rows and firing (ai/Frame.cpp) ----

    /// Loads the table of that AI name and starts it when it arrives.
    void start(std::string_view modelStr);
    /// Takes the sheet itself as the table and starts it.
    void startByObj(const Value& obj);
    void dispose() override;
    /// The body gap between two actors: the distance of their positions less their idle extents.
    static double getJuli(const ZGameSprite& a, const ZGameSprite& b);

    bool checkIsEnable(ai::Row& eo);
    bool checkCDFin(ai::Row& eo);
    static bool checkNum(const ai::Row& eo) { return eo.num != 0; }
    /// Fires a row at zg (the target when null); false when refused.
    bool execEo(bool isRun, const ai::RowPtr& eo, const Ref<ZGameSprite>& zg = {});
    /// Every passing row, from the last to the first.
    void execEoArr(const std::vector<ai::RowPtr>& arr);
    /// One row in turn, at most one per gap.
    void execArr(ai::RowList& list, double gap = 3000);

    Ref<ZAI> ai;
    Ref<BasicPerson> bp;
    Ref<ZWorld> zw;
    Value aiObj;
    double aiStartTime = 0;
    double minFar = kNaN;
    double maxFar = kNaN;
    double srcMinFar = kNaN;
    double srcMaxFar = kNaN;
    double minJumpY = kNaN;
    double maxJumpY = kNaN;
    int underAttackNum = 0;
    bool isDispose = false;
    /// Lane jumps forbidden.
    bool stopJumpLine = false;

    static inline double ljNum = kNaN;
    static inline double DEFAULT_RUN_JL = kNaN;
    double defaultMinFar = kNaN;
    double minJumpBackJl = kNaN;
    double defRunStopJL = kNaN;
    /// The least time between two lane jumps of the AI, drawn at first need and after each jump.
    double jumpLineCD();
    double JUMP_LINE_CD = kNaN;
    double minUnderAttackCheck = 3000;

    // ---- Row conditions (ai/Conditions.cpp) ----

    /// True when the row has no condition or every item holds; zg is the subject.
    bool checkChildCon(ai::Row& eo, const Ref<ZGameSprite>& zg = {});
    /// Reads the row's condition text into its tests, once.
    static void parseCondition(ai::Row& eo);
    bool conditionHolds(const ai::Condition& c, ZGameSprite& subject, const Ref<ZGameSprite>& target);
    bool groupHolds(const ai::Condition& c, ZWorld* world);

    // ---- Tick, targets, movement and idle (ai/Tick.cpp) ----

    void advanceTime(double time) override;
    void findTarget(bool isForceFind = false);
    void forceFindTarget();
    void setTarget(const Ref<ZGameSprite>& zg);
    bool isCheckPerson(ZGameSprite& p);
    bool isCheckSamePerson(ZGameSprite& p);

    /// The nearest valid foe on each side and the free room there.
    struct SideScan {
        Ref<ZGameSprite> lm, rm;
        double lmJl = kNaN, rmJl = kNaN;
        double lmin = 0, rmin = 0;
    };
    struct AllyScan {
        Ref<ZGameSprite> lo, ro;
        double loJl = kNaN, roJl = kNaN;
    };
    SideScan checkMinFar(bool sameLine);
    AllyScan checkMinSameGroup(bool sameLine);
    bool turnToTarget(const Ref<ZGameSprite>& target = {}, bool isBack = false);
    void run();
    void noRun(double delay = 1000);
    void moveCheckFun();
    void checkMove();
    /// The sides on which the fighter may walk.
    struct OpenSides {
        bool left = true;
        bool right = true;
    };
    /// It has a teleport of its own, which the movement uses to close in.
    bool canTeleport() const;
    bool teleportTowards(const ZGameSprite& target, double gap);
    void leaveCorner(const SideScan& lr);
    /// Each gives true when the fighter walked.
    bool closeIn(const ZGameSprite& target, double gap, const SideScan& lr, const OpenSides& open);
    bool keepAway(const ZGameSprite& target, double gap, const SideScan& lr, OpenSides open);
    /// Too close with both sides open: closes the side behind the way the fighter keeps.
    void closeBehind(const ZGameSprite& target, const SideScan& lr, OpenSides& open) const;
    void checkMoveAction();
    void isJumpLineLogic(const SideScan* sameLineObj = nullptr);
    void sijiao();
    void checkFree();
    /// The ally order; see the tick's source.
    static int sortOnHP(const ZGameSprite& a, const ZGameSprite& b);

    Ref<ZGameSprite> rzg;
    bool isRunningToRZG = false;
    double pCheckRZGTime = kNaN;
    double freeMinTime = kNaN;
    double freeExecTime = kNaN;
    int currFreeI = 0;
    double parentadvTime = kNaN;
    double parentForceFindTarget = kNaN;
    bool moveCheckLogic = false;
    int noRunId = 0;
    double pCheckMoveTime = kNaN;
    Ref<FollowAI> fai;
    Ref<RunAwayAI> raa;
    Ref<ZuandiAI> zdai;

    // ---- Distance, speed and escort checks (ai/Checks.cpp) ----

    bool checkMeFarLogic();
    bool checkFoeFarLogic();
    bool checkFoeSpeedLogic();
    bool checkRzgFarLogic();
    void checkFarLogic();
    void checkBlockJumpLine();
    bool checkIsRunning() const;
    bool checkJumpLine();
    bool jumpLine();
    bool jumpBackEnable();
    void jumpBack();
    static double getRandCD(double from, double to);

    double parentCheckMETime = kNaN;
    double parentCheckFoeTime = kNaN;
    double parentCheckFoeSpeedTime = kNaN;
    double parentJumpLineTime = kNaN;
    double parentJumpBackTime = 0;
    double jumpBackCD = kNaN;

    // ---- Skill choice, attack and flight (ai/Skills.cpp) ----

    bool checkSkill2(const std::vector<ai::RowPtr>& arr, const Ref<ZGameSprite>& t = {}, bool force = false);
    static bool sortFar(const ai::RowPtr& o1, const ai::RowPtr& o2);
    bool checkAttack(bool isForce = false);
    void checkCurrSkill();
    void forceCheckAttack();
    bool isFlying() const;
    bool flyLogic();

    std::vector<ai::RowPtr> execSkillArr;
    std::vector<ai::RowPtr> execSkillArr2;
    ai::RowPtr currSkillObj;
    double parentCheckSkill2Time = kNaN;
    double skill2cd = kNaN;
    double randJumpY = kNaN;
    double randMoveX = kNaN;

    // ---- Actions (ai/Actions.cpp) ----

    void execAction(const ai::RowPtr& eo, bool isDelay, const Ref<ZGameSprite>& zg);
    void actFinHandle(const Event& event);
    void playMovie(const std::string& value);

    ai::RowPtr currActEO;
    double btNum = kNaN;
    bool isBackBt = false;

    // ---- Trigger keys and events (ai/Triggers.cpp) ----

    void init();
    void runAwaySuccess();
    void beizhuiFun();
    void zhuiganFun();

    ai::RowList underAttackCatch, beizhui, zhui, jumpLineEndCheck, sijiaoCheck;
    std::vector<ai::RowPtr> meDieCheck, runAway, targetMoveCheck, stateChange, globalStateChange, targetPJ;
    std::vector<ai::RowPtr> freeRows;
    ai::LabelRows dieCheck, hitPropObj, actionListenerCatch, targetActionListenerCatch;
    std::vector<ai::Threshold> checkHPCatch, checkMeNumArr, checkONumArr;
    std::vector<ai::RowGroup> checkFarArr, checkMeFarArr, checkFoeFarArr, checkFoeSpeedArr;
    int checkTnum = 0;

private:
    // Frame.
    void loadRet(const Value& table);
    void disposeHandle(const Event& event);
    bool isOnClock_ = false;
    int cdDraw(ai::Row& eo) const;
    void drawRangeCD(ai::Row& eo) const;

    // Tick.
    bool isPaused() const;
    void pausedTick();
    void walkTo(int side, double gap, const SideScan& lr);
    void followOrStop();
    void noRunTimer();
    bool isHittable(ZGameSprite& p);

    // Checks.
    /// The candidates of one ally-distance row; kept to spare the tick an allocation.
    std::vector<Ref<ZGameSprite>> candidates_;

    // Skills.
    std::vector<ai::RowPtr> listA_;
    std::vector<ai::RowPtr> listB_;
    void pressUp(bool up);

    // Actions.
    void runSequence(const ai::RowPtr& eo, const Ref<ZGameSprite>& zg, bool& started);
    void applyItem(std::string_view item, const Value& value, const ai::RowPtr& eo,
                   const Ref<ZGameSprite>& zg, bool sequenceStarted);
    /// An action item's value: its text, whether it is there at all, and its number.
    struct ItemValue {
        std::string text;
        bool has;
        double number;
    };
    bool applyMotionItem(std::string_view item, const ItemValue& v, const ai::RowPtr& eo,
                         bool sequenceStarted);
    bool applySettingItem(std::string_view item, const ItemValue& v);
    bool applySceneItem(std::string_view item, const ItemValue& v);
    void setBati(double n);
    void loadMoveRet(const Value& lib, const Value& cs);

    // Triggers.
    void readKey(std::string_view key, const Value& list);
    bool readDistanceSetting(std::string_view key);
    bool readMomentKey(std::string_view key, std::vector<ai::RowPtr>& rows);
    void readEventKey(std::string_view key, std::vector<ai::RowPtr>& rows);
    void readLabelKey(std::string_view key, const std::vector<ai::RowPtr>& rows);
    void readDeathKey(std::string_view key, const std::vector<ai::RowPtr>& rows);
    void readCountKey(std::string_view key, std::vector<ai::RowPtr>& rows);
    void readHitPropKey(std::string_view key, const std::vector<ai::RowPtr>& rows);
    void readParamKey(std::string_view key, std::vector<ai::RowPtr>& rows, int kind);
    void removeListeners();
    void underAttackHandle(const Event& event);
    void jumpLineEndHandle(const Event& event);
    void modifyHpHandle(const Event& event);
    void dieHandle(const Event& event);
    void worldDieHandle(const Event& event);
    void valueChangeHandle(const Event& event);
    void globalValueChange();
    void personCountHandle(const Event& event);
    void countPersons();
    void hitPropHandle(const Event& event);
    void labelHandle(const Event& event);
    void targetLabelHandle(const Event& event);
    void targetMoveHandle(const Event& event);
    void targetBatiHandle(const Event& event);
    bool isEventLive() const;
    void spacingMove(std::string_view name);
    void listenTarget(const Ref<ZGameSprite>& zg, bool isOn);

    bool listensLabels_ = false;
    bool listensWorld_ = false;
    bool listensGlobals_ = false;
    Ref<ZWorld> listenedWorld_;
};

}  // namespace quorin
