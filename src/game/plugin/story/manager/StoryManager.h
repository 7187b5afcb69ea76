#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/time/Timer.h"
#include "runtime/Object.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class DisplayObject;
class Event;
class EventDispatcher;
class Quad;
class ZGameSprite;
class ZWorld;

/// Runs one story: an array of story rows taken one after another. Before the story starts it places the
/// opening cast without animation (the init pass); while it runs it holds the player's control, lets the
/// player skip, saves the progress of mission stories in the current-stage record, and at its end calls back.
///
/// The manager works on its own copies of the rows, so that what a run consumes of a row (its condition, its
/// delay items) never reaches the cached story file; the array it was made for stays its key in the plugin
/// and the host. Positions count rows taken: `index` − 1 is the row being run.
///
/// Rows that do not hold go on to the next row in a loop, not by recursion, so that a long story cannot
/// overflow the stack. A disposed manager keeps the listeners its rows registered; when one fires, the step
/// does nothing and only rows marked "无视销毁" still run.
class StoryManager : public Object {
public:
    /// Under this name the facets add to the table of members.
    static constexpr std::string_view kQualifiedName = "game.plugin.story.StoryManager";

    /// One pass over one row: the row and what the pass works out as it goes. The effect facets read and
    /// change it; `isDelay` 1 means that the row holds the story, so something else must step it on.
    struct RowPass {
        /// The row record (the manager's own copy, or a copy of that without its id).
        Value o;
        /// 0 on a first pass, 1 on a re-entry by a wait, and 1 once the row holds.
        int isDelay = 0;
        /// What the pass started with, raised by effects that must keep holding.
        int srcIsDelay = 0;
        /// False when the row must not be skipped.
        bool isSkipEnable = true;
        /// The delay item in force; a speech bubble may set it to a tap wait.
        std::string delayAction;
        /// The delay items still to come after it.
        std::vector<std::string> delayRest;
        /// The parsed params.
        Value p;
        /// The row's actor, and its icon on the world map.
        Ref<ZGameSprite> zgs;
        Ref<DisplayObject> mico;
        /// The re-run of a row whose library has just loaded: the game-wide keys have acted already.
        bool isAfterLoad = false;
        /// A tween walk that the row waits for has taken the rest of the pass: nothing after it runs.
        bool isPassTaken = false;
    };

    // ---- Life, steps, holds, skip and progress (StoryManager.cpp) ----

    /// `arr` the rows, `mo` the mission record or null. A mission story saved part-way resumes there.
    void construct(const Value& arr, const Value& mo = {});
    /// The story holds the game.
    bool isHold() const { return isHold_; }
    bool getIsInit() const { return isInit; }
    /// Places the opening cast.
    void init();
    /// Starts the story; `finRet` is called with the elements of `argas` at its end.
    void start(const Function& finRet = {}, const Value& argas = {});
    void skip();
    /// May be called twice. Reports the end of a story that had taken its last row.
    void dispose() override;

    /// Takes the next row. The continuation of everything that a row waits on.
    void nextCG();
    /// The same, for the script functions of a deferred pass.
    void emptyNext();
    /// Takes the hold again, then steps.
    void nextLogic();
    /// Takes the hold again when a next row exists whose params do not release it.
    void checkNextHold();
    /// Saves the position of the row being run into the current-stage record.
    void save();
    /// The normal end.
    void cb();
    /// Hides the story's speech bubbles.
    void clearPop();
    void removeMaskQ();
    /// Removes the black cover, then makes the scene switch that a row held back.
    void outStart();
    void turnStageHandle();
    /// Whether a row ends the init pass; if so, puts it back to be the first row the story takes.
    bool checkIsInitFin(const Value& o);
    /// Takes the hold and puts the manager into the host's hold list.
    void takeHold();
    /// Gives the player control back; `isClosePop` also closes the bubbles, `isEndSkip` ends skip mode.
    void releaseHold(bool isClosePop = true, bool isEndSkip = false);

    /// The `storyId` of the mission record; none without one.
    MaybeText missionStoryID;
    /// What a skip does: "直接结束", a story id, or none.
    MaybeText skipType;

    /// The rows, the manager's own copies.
    Value dataObj;
    /// Rows taken.
    int index = 0;
    /// The story took up again at a saved position.
    bool isResumed = false;
    bool isInit = true;
    Value missionObj;
    bool isSave = false;
    /// A row waits for its model library.
    bool isLoading = false;
    /// The stage's entry effect had ended when the init pass began.
    bool isEffectFin = false;
    /// The init pass runs in forced mode and must start the stage at its end.
    bool isSetEffectFin = false;
    /// The row of the latest first pass.
    Value currExecData;
    /// Skip mode.
    bool isSkip = false;
    /// A tap wait may step on; cleared while the row waits for an end of its own.
    bool touchNext = true;
    /// A skip request steps on at once.
    bool isSkipNext = false;
    /// A death, removal, fight or clear wait runs.
    bool isChecking = false;
    /// Skip-button visibility to restore at the next step: "true" or "false".
    MaybeText srcSkipShow;
    /// Save the current-stage record at the normal end.
    bool isFinSaveStage = false;
    /// The story id of the one-time reward marks.
    MaybeText storyID;
    /// An option list is open; the story does not step.
    bool isShowSelect = false;

    // ---- The row pass (RowPass.cpp) ----

    /// Runs one pass over a row: `isDelay` 0 when the manager takes it, 1 when a wait re-enters it.
    void execData(const Value& o, int isDelay = 0);

    // ---- Waits and listeners (Waits.cpp) ----

    void addCheckLabelCatch(const Ref<ZGameSprite>& zg, const Value& o, std::string_view val);
    void addCheckCompleteCatch(const Ref<ZGameSprite>& zg, const Value& o, std::string_view val);
    void checkInCamera(const Ref<DisplayObject>& d, const Value& o);
    void checkFightFin();
    void checkClearMoster(const Value& e = {}, double delay = 1000);

    void checkLabel(const Value& e, std::string_view label, const Ref<ZGameSprite>& zg = {});
    void delayCheckLabel(const Value& wait);
    void checkLabelTimeout(const Ref<ZGameSprite>& zg, const Value& obj);
    void checkLabelComplete(const Event& e, std::string_view label);
    void checkCompleteLabelTimeout(const Ref<ZGameSprite>& zg, const Value& obj);
    void checkDefaultWaitHandle(const Event& e);
    void frameCompleteHandle(const Event& e);
    /// The end of a walk that the story started; `cs` the row when the walk hands the step over.
    void moveFin(const Ref<ZGameSprite>& bp, const Value& cs = {});
    void moveFinDispose(const Ref<ZGameSprite>& bp, const Value& cs = {});
    void cameraMoveFin(const Event& e);
    void cameraMoveFin2(const Event& e);
    void cameraMoveHandle(const Event& e);
    void autoCameraRet(const Value& o, const Value& cs);
    void modifyHpHandle(const Event& e);
    void moveHandle(const Event& e);
    void spriteMoveHandle(const Event& e);
    void checkFrameHandle(const Event& e);
    void personAddHandle(const Event& e, const Value& data);
    void propHandleNext(const Event& e);
    void delayListenerHandle(const Event& e);
    void dieNext(const Event& e);
    void disposeNext(const Event& e);
    void delayCheckFightFin();
    void removeMosterListener();
    void clearMosterHandle(const Event& e, const Value& data);
    /// Whether the story takes over the player's attempt to leave for `warID`.
    bool turnStageCheckHandle(const MaybeText& warID);
    /// The tap to go on.
    void clickNext(const Ref<ZGameSprite>& zgs, const Ref<DisplayObject>& mico, const Value& p);

    /// A label wait: the row, the labels, the actor and its poll.
    struct LabelWait {
        Value o;
        std::vector<std::string> arr;
        Ref<ZGameSprite> zg;
        ZSetTimeout::Id intervalID = 0;
    };
    struct CompleteWait {
        Ref<ZGameSprite> zg;
        Value o;
        std::string val;
    };
    /// A walk or camera move under way: the actor or the world, and its row.
    struct Moving {
        Ref<Object> mover;
        Value o;
    };
    /// An x or hp bound on an actor, matched by the actor's name.
    struct Comparison {
        Ref<ZGameSprite> d;
        std::string name;
        /// '>' or '<'.
        char con = '>';
        /// "x" or "hp".
        std::string par;
        double val = 0;
    };
    /// A numeric delay: the row and its game-clock timer.
    struct RowTimer {
        Value o;
        ZSetTimeout::Id timer = 0;
    };
    /// An actor whose action end or default wait the story waits for, with the waiting row (none for an
    /// action end).
    struct ActorWait {
        Ref<ZGameSprite> zg;
        Value o;
    };
    /// One waiting row per actor and event type.
    struct EventWait {
        Ref<EventDispatcher> target;
        std::string type;
        Value o;
    };
    struct CameraWatch {
        Ref<DisplayObject> d;
        Value o;
    };
    /// The scene-switch wait: the war id (none: any) and the row.
    struct TurnStageWait {
        MaybeText val;
        Value o;
    };

    /// Waits that skip and the scene change cut short.
    struct DelayCatch {
        bool empty() const { return rows.empty() && actors.empty(); }

        std::vector<RowTimer> rows;
        std::vector<ActorWait> actors;
    };
    DelayCatch delayCatch;
    std::vector<LabelWait> labelCatch;
    std::vector<CompleteWait> completeCatch;
    std::vector<Moving> moveingCatch;
    std::vector<Comparison> delayConCatch;
    std::vector<EventWait> delayEventObj;
    std::vector<CameraWatch> checkCameraV;
    /// Camera label of a clear wait.
    MaybeText delayActionVal;
    /// Camera label of a camera-section wait.
    MaybeText delayCamera;
    std::optional<TurnStageWait> delayTurnStage;
    /// The monster-clear wait has been met.
    bool isClearNext = false;
    /// Frame number of the frame wait.
    int checkFrameI = 0;

    // ---- Option lists and jumps (Options.cpp) ----

    /// Hands a jump target to the talk engine; opens the option list that it hands back.
    void gotoID(const Value& id, const MaybeText& selectContent = {});
    void showSelect();
    /// The choice, or none when the list closed without one.
    void selectRet(const Value& o);
    void selectNextCG();
    void storyUnHoldListener(const Value& uiType);
    void closeContinueSelect();
    /// The portrait dialogue box closed.
    void largeTalkRet();

    /// An option list waiting for the portrait box to finish typing: {selectID, content}.
    Value selectObj;

    // ---- Names, places and small helpers (Names.cpp) ----

    /// The display that a name of a row or parameter names; null without a live world.
    Ref<DisplayObject> getNameDisplay(std::string_view name);
    /// An x form in scene units; NaN when it gives no position.
    double getZgsX(const Value& str, const Ref<ZGameSprite>& zgs, bool isCreate = false);
    /// {line, y, dc} of a y form, for effect rows.
    Value getYByStr(const Value& ystr);
    /// Sets an actor's lane or height from a y form.
    void initZGSY(const Value& ystr, const Ref<ZGameSprite>& zgs);
    /// Presses or releases a key of a fighter.
    void keyContral(const Ref<ZGameSprite>& bp, std::string_view key, bool isKeyDown);
    /// Keeps the player's summoned partners beside the player.
    void modifySoulX(double x, int dir);
    /// A reward list as [{k, num}], or null.
    Value addString(std::string_view str);
    /// Applies a timed camera zoom around an actor again.
    void cameraScaleUpdate(const Ref<ZGameSprite>& zgs);

    // ---- Actors (Actors.cpp) ----

    /// Step 14: finds the row's actor and places, walks or turns it; on the world map moves its icon.
    void execNameRow(RowPass& pass);
    /// Step 15: creates or replaces a prop or person actor. True when its library must load first: the
    /// row then runs again, as a first pass, when it has loaded.
    bool execCreateRow(RowPass& pass);
    /// Step 16: the actor keys, `info`, `scale`, `action`, 力度 and `dir` on the row's actor.
    void execActorRow(RowPass& pass);
    /// A fighter made from a monster or follower record.
    Ref<ZGameSprite> getMosterZGS(const Value& o, const Value& modelObj);
    /// The person library of a row has loaded: clears `isLoading` and runs the row again as a first pass,
    /// whose game-wide keys then do not act a second time. After a failed load the story steps on once.
    void loadMosterRet(const Value& libObj, const Value& o);

    /// Shadow kind of placed persons.
    int shadowType = 0;

    // ---- Camera, scene, media and effects (Scene.cpp) ----

    /// Step 13: "场景", "物品", "动画"/"other"/"其它", "视频", "音效" and "音乐" rows. True when a waited
    /// video ends the pass.
    bool execTypeRow(RowPass& pass);
    /// The "特效" row of step 15.
    void execEffectRow(RowPass& pass);
    void loadAnimationRet(const Value& libObj, const Value& o);

    /// The story's full-screen black cover.
    Ref<Quad> maskQ;
    /// The story's overlays: animations and in-scene videos, in order.
    std::vector<Ref<DisplayObject>> animatCatch;
    /// In-scene videos by position key.
    struct PositionedVideo {
        std::string key;
        Ref<DisplayObject> video;
    };
    std::vector<PositionedVideo> positionCatch;
    bool isStoryLockCamera = false;
    /// A full-screen video performs the held scene switch itself.
    bool isNoOutStart = false;

    // ---- Parameter keys (Params.cpp) ----

    /// Step 12: the game-wide keys of the params, in their order. True when one of them ends the pass.
    bool applyGameParams(RowPass& pass);

    // ---- Dialogue, options and scripts (Dialogue.cpp) ----

    /// Step 17: the row's line of dialogue.
    void execContent(RowPass& pass);
    /// Step 18: the row's script. True for "中断", which leaves the story on this row.
    bool execScript(RowPass& pass);
    /// Step 19: 关闭气泡, 触发剧情 and 选项.
    void execLateParams(RowPass& pass);

    /// The actor whose bubble shows the latest line.
    Ref<ZGameSprite> parentTalk;
    /// Actors whose bubbles stay up.
    std::vector<Ref<ZGameSprite>> keepPopD;

private:
    // The steps of each facet, defined beside its code.
    struct RowSteps;
    struct WaitSteps;
    struct OptionSteps;
    struct NameSteps;
    struct ActorSteps;
    struct SceneSteps;
    struct ParamSteps;
    struct DialogueSteps;
    /// The reward keys of step 12 (Rewards.cpp).
    struct RewardSteps;

    /// The step itself; `nextCG` runs it, one step after the other.
    void stepOnce();
    void runPass(const Value& o, int isDelay, bool isAfterLoad);
    void cancelNextDelay();
    /// Steps on a moment later, on the wall clock.
    void scheduleNextCG();
    /// Disposes the tap catcher while its wait is this story's.
    void disposeTouchMask();
    /// Ends the walks that skip cuts short; true when a walk's own completion ran.
    bool skipWalks();
    void skipDelays(bool isMoveCallbackRun);
    /// True when a camera move with "完成" was waited for.
    bool removeCameraFinListeners();
    /// Takes the world's camera move out of the walks under way.
    void endCameraMove();
    /// The continuation of a jump target that goes on by itself.
    void jumpNext();
    /// Meets the actor's first label or action-end wait that `matches`: its row runs again.
    template <class Matches>
    void meetLabelWait(const Ref<ZGameSprite>& zg, Matches matches);
    template <class Matches>
    void meetCompleteWait(const Ref<ZGameSprite>& zg, Matches matches);
    /// Whether a label or action-end wait that has waited too long is forced on now.
    bool isWaitTimeoutDue() const;
    /// Runs the rows whose displays have come into the camera view.
    void checkCameraView();
    /// Hides the speech bubble of a world-map icon.
    static void hideIconBubble(const Ref<DisplayObject>& mico);
    /// Puts an actor into its default wait at once, unless it is being hit or its label plays on.
    static void forceDefaultWait(const Ref<ZGameSprite>& zg);
    /// Mission id and child id, the key of the story's progress.
    std::string missionKey() const;

    bool isHold_ = false;
    Function callBack_;
    Value callBackArgas_;
    /// Row names seen in the init pass.
    std::set<std::string> initNameCatch_;
    /// The pending deferred step.
    Timer::Id nextDelay_ = 0;
    /// The step loop runs: a step asked for meanwhile is taken by the loop, not by a nested call.
    bool isStepping_ = false;
    int pendingSteps_ = 0;
    /// The jump of the latest choice has gone on by itself.
    bool isJumpGoneOn_ = false;
    /// The row whose library is loading; its next first pass is the run after the load.
    Value loadingRow_;
    /// Pending game-clock time-outs of the label and action-complete waits, and of the fight and clear
    /// checks.
    ZSetTimeout::Id labelTimeoutID_ = 0;
    ZSetTimeout::Id completeTimeoutID_ = 0;
    ZSetTimeout::Id fightCheckID_ = 0;
    ZSetTimeout::Id clearCheckID_ = 0;
    /// The distance wait: the other actor, '>' or '<', the bound.
    struct DistanceWait {
        Ref<ZGameSprite> zg;
        char cType = '>';
        double val = 0;
    };
    std::optional<DistanceWait> distanceWait_;
};

}  // namespace quorin
