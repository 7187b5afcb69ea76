#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/actor/ZGameSprite.h"

namespace quorin {

class ZContral;
class ZMosterHP;

/// The fighter: an actor that virtual keys drive. The player's input, the AIs and the stories press the
/// same keys on it; it turns them into locomotion, jumps, guards, combos, skills and queued actions, lets
/// every label through one gate, pushes other bodies out of its way and answers being hit.
///
/// Its idle label plays at once when it is made, so the actor's `init` and that first label run before the
/// fighter's own values are set. Every return to idle goes through `wait`, which reads the held keys.
///
/// The fighter keeps its own time of the last hit notice and its own 30 ms guard against a repeated label,
/// apart from the actor's: the actor's stamp its reaction, and its guard would refuse every label that the
/// fighter has just let through.
class BasicPerson : public ZGameSprite {
public:
    /// The `cn` of a fighter. It is not the actor's, so the actor does not announce its labels: the
    /// fighter does that itself.
    static constexpr std::string_view kClassName = "BP";
    /// Under this name every facet adds to the table of members.
    static constexpr std::string_view kQualifiedName = "com.velkor.quorin.game.BasicPerson";

    /// A charge of the power gauge has ended.
    static constexpr Key EVENT_POWER_END_LISTENER = "powerEndListener";
    /// A virtual key handler ran: {type, isDown}.
    static constexpr Key EVENT_KEY_LISTENER = "EVENT_KEY_LISTENER";
    /// The power gauge changed; its new fill, 0 to 1.
    static constexpr Key EVENT_POWER_PROGRESS = "EVENT_POWER_PROGRESS";

    /// Labels that any new label may cut. Every other label holds until it ends or is released.
    static constexpr std::array<std::string_view, 20> NO_HOLE_LABELS = {
        "后退", "飞转", "飞左转", "飞右转", "飞待机", "起走", "走停", "idle", "待机", "转身",
        "蹲转", "跑",   "走",     "蹲下",   "站起",   "防",   "蹲",   "防御", "前冲", "落地"};
    /// Locomotion and guard loops: at their end they play again instead of returning to idle.
    static constexpr std::array<std::string_view, 7> LOOP_LABELS = {"走", "防",     "蹲防", "蹲",
                                                                    "跑", "初始化", "后退"};

    static bool isNoHoleLabel(std::string_view label);
    static bool isLoopLabel(std::string_view label);

    bool isFighter() const override { return true; }

    // ---- Making, fight data, hiding and burrowing (fighter/Making.cpp) ----

    /// The library's scale is fitted to the stage.
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false, const Value& initObj = {});

    /// Fight data from the monster table, by monster id.
    void setFightDataId(std::string id);
    /// A skill parameter string, as `setDebugInfo` takes it.
    void setSkillId(std::string skill);
    /// The designer's and the tests' set-up of a character from two parameter strings.
    void setDebugInfo(const MaybeText& info, const MaybeText& skill = {});
    /// The skills of every action row of a job, {id: {lv}}; null when no row matched.
    static Value getJobSkillActions(std::string_view job);
    /// A monster joins the running fight: in view with "战斗初始化", else from outside the camera.
    virtual void fightInit();
    /// "Zuandi": it goes under ground, or comes out.
    void zuandiStart(bool b, std::string waitLabel = "地下", std::string walkLabel = "地下移动",
                     std::string jumpOutLabel = "出地", int aiType = 0);

    /// Hiding takes it out of its world; showing puts it back there, on the lane that it had.
    void setVisible(bool visible) override;
    void setFightData(const Value& data) override;
    void turnFrontLabel(std::string prefix) override;
    void loadMosterID(const Value& id) override;
    void dispose() override;

    Ref<ZContral> zc;
    /// The soul that a summoned partner embodies; empty for any other fighter.
    std::string soulId;
    /// It never gets the small health bar.
    bool noShowHPUI = false;

protected:
    void init() override;

    /// Jumps allowed before it touches the ground again; -1 is no limit.
    int maxJumpNum = 2;
    /// The bounce of a landing that a hit has given, already scaled; NaN when none.
    double hob = kNaN;
    /// The attacker of that bounce was the camera's main target.
    bool fobIsMainFollow = false;
    /// "Aida", being hit: the hurt labels and their numbered variants, plain, from a downward cut and from
    /// an upward cut. Empty while the clip has no numbered variant.
    std::vector<std::string> aidaArr;
    std::vector<std::string> aidaXPArr;
    std::vector<std::string> aidaSTArr;

private:
    struct Making;
    FacetOf<Making> making_{*this};
    void disposeMaking();

    /// The knock-down holds its last frame until landing, or gets up at its end.
    void fixKnockDownLabel();
    void modifyHpHandle(const Event& event);

    Ref<ZMosterHP> hpBar_;
    /// The world that it was hidden from, and the lane that it had there.
    Ref<ZWorld> hiddenWorld_;
    int hiddenLine_ = 1;

public:
    // ---- Locomotion, jumps, stun and control (fighter/Locomotion.cpp) ----

    void enterFrameHandle() override;
    /// Picks the next locomotion label from the held keys.
    void wait(bool isKeyDown = false, bool isFrameComplete = false) override;
    bool frameComplete(std::string label) override;

    bool isJumpEnable();
    void addJumpNum() { ++jumpNum_; }
    int jumpNum() const { return jumpNum_; }

    /// "Xuanyun": stunned for `time` ms; 0 applies the stunned state now.
    void xuanyun(double time = 0) override;
    void xuanyunFin();

    /// Gives it to the player: 1 shows the pad, 2 hides it and turns touches on the world off.
    void contralStart(const Value& libObj = {}, int type = 1);
    void contralStop(bool noUpKey = false);
    bool isContralStop() const override;

    /// Crouch walking and crouch retreat are there.
    bool downMoveEnable = false;
    bool downMoveBack = false;
    /// The game-clock timer of the return to idle after a hit hold; -1 while there is none. Others read it
    /// to tell whether it is in a hit hold.
    int delayWaitID = -1;

protected:
    void doubleJump();

private:
    struct Locomotion;
    FacetOf<Locomotion> locomotion_{*this};
    /// A label has played: when it is the idle label that a skill's end leads to, the held keys choose
    /// what comes next.
    void chooseAtIdle(const std::string& label);

    /// The guard key of the newest unreleased "防御" takes over.
    bool checkFangyu();
    void jumpLogic();
    void airWait();
    void groundWait(bool isKeyDown, bool isFrameComplete);
    bool endRules(const std::string& label);

    bool isLoop_ = false;
    int jumpNum_ = 0;
    /// The horizontal key at take-off.
    int jumpKeyX_ = 0;
    /// The speed of a flying fighter, per key axis; NaN until first read.
    double flySpeed_ = kNaN;
    /// {xp, yp, gravity, force} of the classic reaction, played when "倒地" ends.
    Value boundObj_;
    Ref<ZClip> xuanyunZM_;
    /// At most two stun calls in one wall-clock millisecond.
    double xuanyunCallTime_ = kNaN;
    int xuanyunCallNum_ = 0;

public:
    // ---- The gate of every label (fighter/LabelRules.cpp) ----

    /// The record that now plays; null when it was refused or diverted.
    Value gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd = {},
                        bool reverse = false) override;
    bool getIsExistLabel(Key label) const override;

    /// The shake of a heavy landing, worked out on the first one and then kept for every world.
    static inline double heavyLandShake = kNaN;

private:
    struct LabelRules;
    FacetOf<LabelRules> labelRules_{*this};

    /// The fighter's own guard against a label asked for twice within 30 ms (wall clock).
    std::string lastGotoLabel_;
    double lastGotoLabelTime_ = kNaN;
    /// The `ast` of the last label: how long its AI is to hold its attacks once the next label plays.
    double aiHoldTime_ = kNaN;

public:
    // ---- Pushing bodies apart (fighter/Pushing.cpp) ----

    void checkBorder(double srcX = -1, bool isNowCheck = false, double backBl = 0.5,
                     const Ref<ZGameSprite>& passZG = {}) override;
    /// Its body border box in its lane's space; null when it is dead or has none.
    Value getRejectArea() const;
    /// The middle of that box in its lane's space, else its x.
    double areaX() const;
    bool moveToX(double x, double time = 0.2, const Ref<ZGameSprite>& checkUser = {},
                 bool isCheckPush = true) override;

    /// Fighters of one side push each other while either of them is hit.
    bool underAttackPush = false;

protected:
    /// A move towards x was stopped by a world border.
    virtual void borderHandle(const Event& event);

private:
    /// The body border box as its frame gives it, or null.
    Value borderArea() const;

    double pushCheckTime_ = kNaN;
    bool isPushChecking_ = false;

public:
    // ---- Skill-action rows and their effect points (fighter/SkillActions.cpp) ----

    /// Loads the skill-action table of that name.
    void setSkillActionName(std::string name);
    /// Row name -> row; null until a table is loaded.
    const Value& skillActObj() const { return skillActObj_; }
    /// Places a skill's effect clip in the world through the spawn placement.
    void showSkillEffectMC(const Ref<ZGameSprite>& effect, double alpha = 1,
                           const std::string& blendMode = {});

protected:
    /// A hit taken early in a skill may switch it to its counter skill. True when that happened.
    bool checkUnderAttack(const Value& data);

private:
    struct SkillActions;
    FacetOf<SkillActions> skillActions_{*this};

    /// Starts the row of that name; false when there is none or a row plays.
    bool checkSkillAction(const std::string& label);
    bool isSkillActionName(std::string_view label) const;
    void dropSkillActionRow() { skillActRow_ = nullptr; }
    void showSkillEffectPoint();
    void underAttackNoticeHandle(const Event& event);

    Value skillActObj_;
    /// The row that plays, and the index of its next effect.
    Value skillActRow_;
    int skillEffectIndex_ = 0;
    /// Server clock: when it last heard of a hit, and the notice. Its own, not the actor's.
    double underAttackTime_ = kNaN;
    Value underAttackData_;

public:
    // ---- Virtual keys and the combo recogniser (fighter/Keys.cpp) ----

    /// One press as the recogniser keeps it. Times are wall-clock ms.
    struct KeyPress {
        /// The key name after direction mapping: 上 下 前 后, or as it came.
        std::string k;
        double t = kNaN;
        /// NaN while it is held.
        double et = kNaN;
        bool hold = false;
        bool isDouble = false;

        bool isHeld() const { return isNaN(et); }
    };

    /// True when the key started a skill, or ended or cancelled the running one.
    bool addKeyList(std::string key, bool isKeyDown = true);

    void key_up(bool isKeyDown);
    void key_down(bool isKeyDown);
    void key_left(bool isKeyDown);
    void key_right(bool isKeyDown);
    virtual void key_a(bool isKeyDown);
    void key_b(bool isKeyDown);
    void key_c(bool isKeyDown);
    bool key_d(bool isKeyDown) override;
    void key_x(bool isKeyDown);
    void key_y(bool isKeyDown);
    void key_z(bool isKeyDown);
    void key_u(bool isKeyDown);
    void key_i(bool isKeyDown);
    void key_o(bool isKeyDown);

    /// The eight flags {keyA, keyB, keyC, key_X, key_Y, key_Z, keyX, keyY}. Writing takes those and no
    /// other member.
    Value keyObj() const;
    void setKeyObj(const Value& keys);

    /// The press history, oldest first.
    std::vector<KeyPress> keyDirectionArr;

protected:
    void keyUpLogic(std::string_view keyStr);
    /// Whether a label is a jump that an attack key may cut; the current label when none is given.
    bool checkAutoUnHold(const MaybeText& label = {}) const;
    /// "Qishen": a tap while it lies waiting to get up; the tenth gets it up.
    void clickQishen();
    /// Plays a label, or keeps it for the end of a hit-stop.
    void skillPlay(std::string label);
    /// The fighters in throw reach, or an empty list.
    std::vector<Ref<ZGameSprite>> checkBeitou();

    int clickQishenNum = 0;

private:
    struct Keys;
    FacetOf<Keys> keys_{*this};

    bool keyLogic(std::string_view keyStr, bool isKeyDown, std::string_view kLabel);
    void sideKey(int side, bool isKeyDown);
    void keyModifyX(double sinceLast);
    bool keyStart(size_t index);
    void holdStart(const std::string& key);
    bool keyEnd(size_t index);

    /// The key string that started the running skill.
    std::string currDownKey_;

public:
    // ---- Choosing and starting skills (fighter/SkillChoice.cpp) ----

    /// Admits one skill row and starts it, or keeps it for the combo window. True when it started, waits or
    /// already runs.
    bool exeSo(const Value& so, bool isCheckCon = true, bool isClick = false);
    /// Starts a skill of its fight data by id, or by "id:level".
    bool gotoSkill(std::string id, bool force = false);
    bool execSoFun(const Value& so, bool isCheckDelay = true) override;
    void clearBufferAction(const Value& skillId = {}) override;

private:
    struct SkillChoice;
    FacetOf<SkillChoice> skillChoice_{*this};

    bool execSkillAction(std::string k);
    bool endSkillAction(const std::string& k);
    bool checkSo(const Value& so);
    bool checkExecCon(const std::string& challengerCon, const std::string& choiceCon, const Value& challenger,
                      const Value& choice);
    /// The position of a label in the running action, 0 for the current label and -1 for neither.
    int getActArrNum(std::string_view label) const;
    bool checkDelay(double n, const std::string& d) const;
    bool isCurrSoKey(const std::string& k) const;
    /// Ends a charge or a held skill: its end buffers, then `act3` or idle.
    void endSkill(const Value& so);

public:
    // ---- The action queue (fighter/ActionQueue.cpp) ----

    void gotoPlayAct(std::string act);
    /// Plays the list that is already in `actArr`.
    void startAct();
    void gotoPlayActFin() override;
    /// Whether the label is reached from the record through its fall label or its end labels.
    bool checkEndLabel(const std::string& checkStr, const Value& labelObj) const;

private:
    struct ActionQueue;
    FacetOf<ActionQueue> actionQueue_{*this};

    /// The clip's time scale before an action step changed it; NaN when none did.
    double srcActTimeScale_ = kNaN;

public:
    // ---- Its own answers to being stopped and being hit (fighter/HitAnswers.cpp) ----

    void play() override;
    void stop(bool isStopChild = true) override;
    bool checkHitedObject(const Value& o, const Value& h_o, const Ref<ZGameSprite>& gs, int hitNum) override;
    void hitLogic(const Value& h_o, const Ref<ZGameSprite>& gs, Point p, const Value& u_o, bool isPoint,
                  int hitNum, bool isNoHitCheck = false) override;
    bool past(const Value& pastObj, const Ref<ZGameSprite>& p_zgs) override;
    void onTouchFloor() override;
    bool checkHitFloorAction() override;
    void setJumpY(double height) override;
    void die() override;
    /// Presses the key towards its AI target, and keeps it pressed.
    void turnToTarget();
    /// Jumps onto its lane when it stands above it as a fight starts.
    void fightStartJumpLine();

protected:
    /// The end of a hit-stop: {the attack box, the reaction label}.
    virtual void hitFin(const Value& record);

private:
    struct HitAnswers;
    FacetOf<HitAnswers> hitAnswers_{*this};
    void disposeHitAnswers();

    void checkTurnDir();
    /// The attacker's follow-up once a guard or parry has ended its strike.
    void checkHitGoto(const Value& h_o);
};

}  // namespace quorin
