#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/time/AnimationClock.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class DisplayObject;
class Event;
class FollowAiLogic;
class HitAiLogic;
class ModelAI;
class MoveAiLogic;
class ZGameSprite;

/// The AI host of one fighter: the one place through which the game steers a fighter without the player's
/// hands. It keeps a target, walks the fighter to scripted points, runs the built-in attack AI for fighters
/// whose fight data lists attack labels, and hosts the table AI. It moves the fighter only through the keys,
/// labels, lane changes and turns that the player's input uses too.
class ZAI : public Object, public Animatable {
public:
    static constexpr std::string_view kQualifiedName = "com.velkor.quorin.game.ai.ZAI";
    /// The class of the table AI, looked up by name.
    static constexpr std::string_view kModelAIClass = "com.velkor.quorin.ai.ModelAI";
    /// Sent on the fighter each time its table AI runs a row; the row.
    static constexpr Key EVENT_AI_TURN = "EVENT_AI_TURN";

    /// One attack of the built-in action AI.
    struct AttackEntry {
        std::string label;
        /// Its own cool-down in ms; 0 is none.
        int cd = 0;
        /// The attack box {x, y, x2, y2, w, h} in the fighter's unscaled clip space; absent when none.
        Value area;
        /// The far and near reach of the box from the fighter's body edge.
        double maxX = kNaN;
        double minX = kNaN;
        double moveW = kNaN;
        /// `maxX` in half body widths.
        int rangX = 0;
        bool isFar = false;
        /// It may be used against a target on the other lane.
        bool isCross = false;
        /// When it was last launched, or first looked at; NaN while never.
        double pcd = kNaN;
    };

    void construct(const Ref<ZGameSprite>& actor);

    // ---- Configuration ----

    void setAIModel(std::string_view aimodel);
    void setAIObject(const Value& obj);
    /// Builds the built-in action AI from labels and cool-downs, each joined by "|".
    void setAction(std::string_view action, std::string_view actionCD = {});
    void setSkillCD(int num) { skillCD = num; }

    // ---- Targets ----

    /// The target, or a new one when that is gone, off the stage or dead; may be null.
    Ref<ZGameSprite> getTarget();
    Ref<ZGameSprite> getSameTarget() const { return sameTarget; }
    /// The nearest enemy by straight-line distance.
    void findTarget();
    /// While running: faces the target.
    void turnToTarget();
    /// The fighter may turn, or plays a walk or run label.
    bool turnEnable() const;

    // ---- Running ----

    void start();
    /// Also lets go of the left and right keys.
    void stop();
    void dispose() override;
    void advanceTime(double time) override;
    /// Holds the host's own tick for that many ms after an action; a running hold is never extended.
    void delayHitCheck(double time);
    /// Has no effect: partners follow through their table AI.
    void follow(const Ref<ZGameSprite>&) {}
    /// True also stops the host.
    void setNoAI(bool value);
    bool isFindTarget() const { return isFindTarget_; }
    void setIsFindTarget(bool isFind);

    // ---- Scripted moves ----

    /// Walks the fighter to a point with its keys; a NaN x is its own x, a NaN y leaves y alone.
    void moveToXY(double xNum, double yNum, const Function& moveFin = {}, const Value& cs = {},
                  bool isStoryMove = false);
    /// Ends the scripted move; its callback follows 10 ms later.
    void stopMovie();
    /// Flees toward "左" or "右".
    void runAway(std::string_view val);
    /// The pending move {x, y, moveFin, cs, isStoryMove}, or null.
    const Value& checkMoveObj() const { return moveObj; }
    /// Null drops the pending move; a record issues it as a move.
    void checkMoveObj(const Value& o);

    Ref<BasicPerson> bp;
    Ref<ZGameSprite> target;
    /// The ally that the ally-distance rows last acted on.
    Ref<ZGameSprite> sameTarget;
    /// The fighting style: "近" melee, "中" middle, "远" ranged, "远主近辅" ranged first, "逃跑" fleeing.
    std::string type;
    std::string runAwayPosition;
    /// 0 nothing given; 1 the action AI; 4 none.
    int aiType = 0;
    std::vector<AttackEntry> actionArr;
    int skillCD = 0;
    double parentSkillTime = 0;
    /// From 2000 to 3000 ms; NaN until first drawn.
    double checkTargetTime = kNaN;
    double pCheckTarget = 0;
    bool isStart = false;
    /// The fighter has no AI: `start` refuses.
    bool noAI = false;
    /// Starts again when the fighter next stands idle.
    bool isAutoStart = false;
    /// Its AI pauses while a story holds the game.
    bool isStoryStop = true;
    /// The move watchdog may press keys again.
    bool isCheckMove = true;
    bool isAiHold = false;
    bool isDispose = false;
    Ref<HitAiLogic> ha;
    Ref<MoveAiLogic> ml;
    std::string aimodel;
    /// Nothing sets it; the talks read it.
    Ref<DisplayObject> followDisplay;
    /// The pending scripted move, as `checkMoveObj` gives it.
    Value moveObj;

    const Ref<ModelAI>& modelAI() const { return modelAI_; }

private:
    bool makeModelAI();
    void searchTarget(double now);
    void buildEntries(const Value& areaObject);

    // Scripted move.
    void watchMove();
    bool moveXHook(double x);
    void arrivalTest();
    void moveEventHandle(const Event& event);
    void borderTouchHandle(const Event& event);
    void releaseKeys();
    void endHold();
    void restartAfterMove();
    void unhookMove();

    Ref<ModelAI> modelAI_;
    bool isFindTarget_ = true;
    std::set<std::string, std::less<>> delLabelObj_;
    int checkNum_ = 0;
    bool isMoveX_ = false;
    bool isMoveY_ = false;
    int yDir_ = 1;
    bool ismoveStopAI_ = false;
};

}  // namespace quorin
