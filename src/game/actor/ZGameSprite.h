#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/actor/ActorFacet.h"
#include "game/world/InterfaceWorldFloorDisplay.h"
#include "movie/ZGameClip.h"

namespace quorin {

class ApartLogic;
class BatiLogic;
class CheckFloorY;
class ExecBufferLogic;
class FireEffectLogic;
class HitEffectLogic;
class Image;
class JumpLineLogic;
class PowerLogic;
class ShadowLogic;
class TalkBubbleLogic;
class Tween;
class WinkMoveLogic;
class ZAI;
class ZMoveLogic;

/// The actor: the animated object behind every fighter, monster, NPC, projectile and spawned effect. It is a
/// game clip that also knows its world, lane, side, fight data, boxes and motion.
///
/// Distances are pixels of the running screen and times are ms. A stamp names its clock: game
/// (`ZSetTimeout::localNow`), server (`ZSetTimeout::getNow`) or wall (`Clock::now`); NaN is never. Timers run
/// on the game clock, and their id is 0 while there is none. A label or name of "" is none.
///
/// Starting a label runs frame events, hit tests and other actors' labels before it returns, and any of
/// those may dispose the actor. The clip shows its first frame, and `init` runs, before `zml` and `cfy`
/// exist.
///
/// Each facet has a source file, a struct for what is its alone (see `ActorFacet`), and, where it holds
/// anything, a `dispose...` step that lets go of the timers, companions and references of its section.
class ZGameSprite : public ZGameClip, public InterfaceWorldFloorDisplay {
public:
    // Events, besides the three that `ZGameClip` declares. The comments give their data. Story rows listen to
    // them by these texts.

    /// A frame's impulse was applied; its scaled record.
    static constexpr Key EVENT_POWER_LISTENER = "powerListener";
    /// These three are never raised.
    static constexpr Key EVENT_SKILL_START = "skill_start";
    static constexpr Key EVENT_SKILL_END = "skill_end";
    static constexpr Key EVENT_SHOUFU_START = "EVENT_SHOUFU_START";
    /// It left the floor, or came back to it.
    static constexpr Key EVENT_SPRITE_FLY_MODIFY = "EVENT_SPRITE_FLY_MODIFY";
    /// It fell out of the world; the pit.
    static constexpr Key EVENT_FALL_DIE = "EVENT_FALL_DIE";
    /// An action sequence has ended.
    static constexpr Key EVENT_PLAY_ACT_FIN = "EVENT_PLAY_ACT_FIN";
    /// A cool-down has started; the skill record.
    static constexpr Key EVENT_CD_MODIFY = "EVENT_CD_MODIFY";
    static constexpr Key EVENT_SKILLICO_ENABLE_MODIFY = "EVENT_SKILLICO_ENABLE_MODIFY";
    /// The sprite that it spawned.
    static constexpr Key EVENT_ADDPROP_LISTENER = "addProp";
    /// The border record of the trigger area.
    static constexpr Key EVENT_WORLD_AREA_IN = "EVENT_WORLD_AREA_IN";
    static constexpr Key EVENT_WORLD_AREA_OUT = "EVENT_WORLD_AREA_OUT";
    /// The change; none when fight data was set.
    static constexpr Key EVENT_MODIFY_HP = "eventModifyHp";
    static constexpr Key EVENT_TURN_DIRECTION = "turnDirection";
    /// A frame has started a lane change, and a lane change has ended.
    static constexpr Key EVENT_JUMP_LINE = "EVENT_JUMP_LINE";
    static constexpr Key EVENT_JUMPLINE_END = "EVENT_JUMPLINE_END";
    /// The actor that takes its place.
    static constexpr Key EVENT_TURN_GAME_SPRITE = "EVENT_TURN_GAME_SPRITE";
    /// The change of the armour gauge; 0 after a refill, none from `setBatiNum`.
    static constexpr Key EVENT_MODIFY_BATI = "EVENT_MODIFY_BATI";
    /// The armour broke, and came back.
    static constexpr Key EVENT_BATI_DISABLE = "EVENT_BATI_DISABLE";
    static constexpr Key EVENT_BATI_ENABLE = "EVENT_BATI_ENABLE";
    static constexpr Key EVENT_TOUCH_FLOOR = "EVENT_TOUCH_FLOOR";
    /// `onlyAllowLabel` has ended.
    static constexpr Key EVENT_ALLOW_LABEL_PLAY = "EVENT_ALLOW_LABEL_PLAY";
    /// The hit record {h_o: attack box, gs: attacker, p: point, u_o: body box, isPoint, hitNum, label,
    /// isNoHitCheck}.
    static constexpr Key EVENT_UNDER_ATTACK = "eventUnderAttack";
    /// {ug: the target, data: the hit record}.
    static constexpr Key EVENT_ATTACK = "EVENT_ATTACK";
    /// The damage record, on the attacker and on the target.
    static constexpr Key EVENT_ATTACK_NUM = "EVENT_ATTACK_NUM";
    static constexpr Key EVENT_UNDER_ATTACK_NUM = "EVENT_UNDER_ATTACK_NUM";
    static constexpr Key EVENT_CANCEL_COMBO = "EVENT_CANCEL_COMBO";
    /// {ho: the attack box, uo: the scene area that it struck}.
    static constexpr Key EVENT_ATTACK_WORLD = "EVENT_ATTACK_WORLD";
    static constexpr Key EVENT_MODIFY_GROUP = "EVENT_MODIFY_GROUP";

    /// The `cn` of a plain actor.
    static constexpr std::string_view kClassName = "ZGS";
    /// Under this name every facet adds to the table of members.
    static constexpr std::string_view kQualifiedName = "game.ZGameSprite";
    /// The `group` of the player's side.
    static constexpr std::string_view kPlayerGroup = "-1";
    static constexpr int HIT_MIN_TIME = 100;

    // ---- Making, listeners and identity (ZGameSprite.cpp) ----

    struct RecordedListener {
        Text type;
        Function listener;

        bool operator==(const RecordedListener&) const = default;
    };
    /// How far a jump carries, and in how many steps.
    struct JumpLength {
        double len_num = 0;
        int num = 0;
    };

    /// Draws boxes and logs hits.
    static inline bool isDebugArea = false;

    /// A `set_libScale` of NaN fits the clip's design height to the stage. `initObj` holds members by name.
    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false, double set_libScale = kNaN,
                   const Value& initObj = {});

    /// Whether it is a `BasicPerson`.
    virtual bool isFighter() const { return false; }
    /// False only for a fighter whose player controls are running.
    virtual bool isContralStop() const { return true; }
    /// An entry of the clip record's `property` block; undefined without one.
    Value clipProperty(Key key) const { return mcObj_.opt("property").opt(key); }

    /// The world, once the actor has been placed in it; else null.
    Ref<ZWorld> placedWorld() const { return isSetWorld ? world() : nullptr; }

    /// Listeners that move on to the actor that takes this one's place.
    void addEventListener2(Key type, const Function& listener);
    void removeEventListener2(Key type, const Function& listener);

    /// Hides the pictures of a texture group on every frame.
    void addHiddenDisplay(std::string_view groupName);
    void removeHiddenDisplay(std::string_view groupName);

    /// The id of its character class and the name of that, both fixed when first read.
    const std::string& job() const;
    const std::string& jobName() const;
    /// Made on first request; null for a plain actor.
    Ref<ZAI> getAi();

    /// Whether it is the camera's main target.
    bool isMainFollow() const;
    bool isInCamera() const;
    /// Whether it takes part in the pushing between fighters.
    bool isCheckBorder() const { return isCheckBorder_; }
    void setIsCheckBorder(bool isCheck);
    JumpLength getPowerLen(double px, double py, double gravity) const;

    std::vector<RecordedListener> listenerCatch;
    Ref<ZAI> ai;
    /// The parameters of the wave row that brought it.
    std::string fightParams;
    /// It takes part in targeting and AI.
    bool isActive = true;
    /// An inactive actor wakes when the player comes this close, unless `isNoPerson`.
    double autoActiveLen = kNaN;
    bool isNoPerson = false;
    /// A player's controls drive it.
    bool isContralStart = false;

    // A fighter's virtual keys. The two axes are -1, 0 or 1.

    int keyX = 0;
    int keyY = 0;
    int keyA = 0;
    int keyB = 0;
    int keyC = 0;
    int keyD = 0;
    int key_X = 0;
    int key_Y = 0;
    int key_Z = 0;
    int key_U = 0;
    int key_I = 0;
    int key_O = 0;

protected:
    bool isActor() const override { return true; }

private:
    void disposeCore();

    struct Core;
    FacetOf<Core> core_{*this};
    bool isCheckBorder_ = false;

public:
    // ---- Fight data (core/FightData.cpp) ----

    /// Its own copy, completed by the combat numbers.
    const Value& fightData() const { return fightData_; }
    virtual void setFightData(const Value& data);

    /// The name of a designer table that belongs to its clip: "library[_clip]" and the suffix.
    std::string clipTableName(std::string_view suffix) const;
    /// Gives its AI that model, if the writable folder holds such a table.
    bool setAIModelIfStored(const std::string& tableName);

    /// The fight data as it was given.
    Value mo;
    /// The fight data is that of a character of the player's side.
    bool isUser = false;
    /// The next fight data chooses no AI model.
    bool isNoAutoSetAI = false;
    int money = 0;
    int exp = 0;
    int reputation = 0;

private:
    struct FightData;
    Value fightData_;

public:
    // ---- Health and super armour, "bati" (core/Health.cpp) ----

    /// Negative is damage. `p` is the point of the hit, `armorNum` the change of the armour gauge, and
    /// `attackObj` the damage record; with `isOverflow` a heal may pass `maxHP`.
    void modifyHP(double num, std::optional<Point> p = {}, double armorNum = kNaN,
                  const Value& attackObj = {}, bool isOverflow = false);
    /// A text, or a clip, that floats up from the actor.
    void showEffectText(std::string_view text);
    void showEffectTextByLib(const Value& libObj, std::string_view mcName, int moveType = 0);

    /// Sizes the gauge, in per cent of `maxHP` unless `isBtNoScaleNum`. 0 or NaN removes it.
    void setBatiNum(double num, bool isRecover = true);
    void recoveryBt();
    /// The per cent of the maximum that each break costs for good.
    int batiDecay() const { return batiDecay_; }
    void setBatiDecay(int percent);
    /// The breaks so far.
    int batiDisableNum() const { return batiDisableNum_; }
    void setBatiDisableNum(int breaks);
    /// The most that the gauge can still hold.
    double batiCeiling() const;

    double hp = 100;
    double maxHP = 100;
    /// Health never falls below 1.
    bool isNoDie = false;
    /// Its hits take all of a target's health.
    bool hitDie = false;
    /// A fixed range for the damage of its hits.
    double minHitNum = kNaN;
    double maxHitNum = kNaN;
    /// The last damage record that was worked out for it as a target.
    Value uaObj;
    /// The colours of the damage numbers over it.
    uint32_t hitColor = 0xFFFFFF;
    uint32_t critHitColor = 0xFFFF66;

    Ref<BatiLogic> btl;
    double batiNum = kNaN;
    double maxBatiNum = kNaN;
    /// What `setBatiNum` was last given.
    double srcBtNum = kNaN;
    bool isBtNoScaleNum = false;

private:
    void disposeHealth();

    struct Health;
    int batiDecay_ = 1;
    int batiDisableNum_ = 0;

public:
    // ---- Hit state, evasion and hit counts (core/HitState.cpp) ----

    /// Whether a label is a reaction to a hit.
    static bool checkIsUnderAttack(std::string_view label);

    /// It is in a reaction. Setting it cancels what the actor does, and may turn into an evasion.
    bool isUnderAttack() const { return isUnderAttack_; }
    void setIsUnderAttack(bool isUnder);
    /// Frozen by a hit.
    bool hitStop() const { return hitStop_; }
    void setHitStop(bool isFrozen);
    bool isBufferRigidBody() const;
    /// Untouchable. While that is forced, the plain setter does nothing.
    bool isNoUnderAttack() const { return isNoUnderAttack_; }
    void setIsNoUnderAttack(bool isUntouchable);
    bool forceNoUnderAttack() const { return forceNoUnderAttack_; }
    void setForceNoUnderAttack(bool isForced);
    /// A listener of `EVENT_GOTOPLAYLABEL` that ends untouchability, once.
    void noUnderAttackFin();
    void timeoutEvadeFin();

    /// `fun(hit record)`.
    void addUnderAttackListener(const Function& fun);
    void removeUnderAttackListener(const Function& fun);
    /// Count a hit taken, and a hit dealt. Both give the hits so far, as a list of {actor, hits}.
    Value addHitNum(const Ref<ZGameSprite>& attacker, const Value& hit);
    Value addAttackHitNum(const Ref<ZGameSprite>& target, const Value& hit);
    void clearHitNum();
    void clearAttackHitNum();
    /// The actor that it hit last, for three seconds or until `backHited`.
    Ref<ZGameSprite> currHited() const { return currHited_; }
    void setCurrHited(const Ref<ZGameSprite>& target);
    void backHited();
    bool isCurrHited() const;

    /// The other's weight as a share of its own.
    double getWeightBl(const Ref<ZGameSprite>& other) const;
    /// Confused: on a side of its own.
    bool crazy() const { return isCrazy_; }
    void setCrazy(bool isCrazy);
    bool isSilent() const { return isSilent_; }
    void setIsSilent(bool isSilent);

    /// Super armour for the hit in hand: it hurts, but does not stagger.
    bool isRigidBody = false;
    bool isForceRighdBody = false;
    /// Super armour that a skill gives until its action sequence ends.
    bool defaultRigidBody = false;
    bool forceWeak = false;
    /// Its own hits pass super armour.
    bool ignoreRigidBody = false;
    /// The per cent chance that its hits stagger; 0 turns the rule off.
    double randHitNoRighdBody = 0;
    bool isNoEvade = false;
    /// Server clock: the start of the latest reaction.
    double underAttackTime = kNaN;
    /// 0 plain, 1 guarding, 2 guarding low, 3 untouchable.
    int currType = 0;
    /// "Xuanyun": stunned.
    bool isXuanyuning = false;
    /// "Tandao", a blow that bounces off: the per cent chance of one, and the parry counters by key.
    int tandaoRand = 0;
    Value pTandaoCatch;
    /// A hit does not bring it to the front, and does not turn it.
    bool isNoHitIndex = false;
    bool isNoHitTurnDirect = false;
    /// The reaction that waits for the clip to play again.
    std::string delayHitPlay;
    /// The hold after a hit: its start (server clock) and length, whether it is on, and the label that ends
    /// it.
    double onHitTime = kNaN;
    double onHitHostTime = kNaN;
    bool isHON = false;
    std::string honpl;
    /// What holds it in a hit-stop.
    Value setStopObj;
    Ref<HitEffectLogic> hel;
    std::string defaultHitEffect;
    /// The side that it had before it was confused.
    std::string srcGroup;
    /// The clip's property, as of the last hit that it landed.
    int dieNum = 0;

    bool isShowUnderAttackHitNum = false;
    int hitNum = 0;
    int attackHitNum = 0;
    Value hitNumCatch;
    Value attackHitNumCatch;
    /// Whom it struck last, with which box, and when (game clock).
    Ref<ZGameSprite> lastAttackGS;
    Value lastAttackHO;
    double lastAttackTime = kNaN;
    Ref<ZGameSprite> attackGS;
    /// Who struck it last, and on which box.
    Ref<ZGameSprite> lastUnderAttackGS;
    Value lastUnderAttackUO;

private:
    void underAttackHandle(const Value& hit);
    void disposeHitState();

    struct HitState;
    FacetOf<HitState> hitState_{*this};
    Ref<ZGameSprite> currHited_;
    bool isUnderAttack_ = false;
    bool hitStop_ = false;
    bool isNoUnderAttack_ = false;
    bool forceNoUnderAttack_ = false;
    bool isCrazy_ = false;
    bool isSilent_ = false;

public:
    // ---- The options `oi` of a box, and motion records (core/BoxOptions.cpp) ----

    /// The items of the option text, unparsed.
    static Value getUArr(const Value& box);
    static Value getOIObj(Key key, const Value& box);
    /// The key's number; 0 when it stands bare, -1 when it is absent.
    static int getOILevel(Key key, const Value& box);
    static bool checkOI(Key key, const Value& box, int hitNum = 0);
    /// A spawned sprite's motion record at a scale. The result is kept, and shared by all who ask.
    static Value getFormatOP(const Value& op, double scale);

    // ---- Voices and ambient sound (core/Voices.cpp) ----

    void personSoundPlay(std::string_view soundName, std::string_view libName = {}, double volume = 2,
                         double playTimeout = 2000);
    /// The list of {l: library, m: sound} for a parsed voice text.
    Value formatUobj(const Value& parsed) const;
    void playPersonSound(const Value& arr, int type, double playTimeout = 1000);
    /// The cry that goes with a reaction label.
    void playHurtVoice(std::string_view label);
    void flushAroundSound();

    /// Its one voice, and the kind of that: 0 named, 1 hurt, 2 badly hurt, 3 attack, 4 strong attack.
    Ref<SoundChannel> psc;
    int pscType = 0;

private:
    void playAttackVoice(const Value& attackBox);
    void addAroundSound(const Value& points);
    void disposeVoices();

    struct Voices;
    FacetOf<Voices> voices_{*this};

public:
    // ---- Tips, faces, bubbles and attached displays (core/Presentation.cpp) ----

    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index) override;
    /// A record with a `name` puts the mission tip over its head.
    void setMissionObj(const Value& missionObj) override;
    const Ref<ZClip>& followTipD() const { return followTipD_; }
    void setFollowTipD(const Ref<ZClip>& tip);

    void showFace(std::string_view faceStr);
    /// `p` is the side of the bubble; 0 lets the bubble find its place.
    void talkBubble(std::string_view cont, double maxW = 400, const MaybeText& speaker = {},
                    bool isKeep = false, int p = 0, double autoHiddenTime = kNaN);
    void hiddenBubble();
    bool isTalkShowing() const;
    void disposeTBL();

    /// "Daoguang": the trail of a blade.
    bool isShowDaoguang() const;
    void clearDaoguang();

    /// An NPC's talk record.
    Value talkObj;
    Ref<TalkBubbleLogic> tbl;
    Ref<ZClip> faceZM;
    /// The offset of what is shown over its head.
    double icoX = 0;
    double icoY = 0;
    /// The light sweeps inside it.
    std::vector<Ref<DisplayObject>> lightDisplayCatch;

protected:
    void nameListener(const Ref<DisplayObject>& d, double delay = 0) override;

private:
    void disposePresentation();

    struct Presentation;
    FacetOf<Presentation> presentation_{*this};
    Ref<ZClip> followTipD_;

public:
    // ---- Snapshots, afterimages and shadows (core/Shadows.cpp) ----

    /// The shown frame as {t: texture, x, y, s: scale, img, isNew}, or null. All actors of a clip share them.
    Value getCurrShadowObj(double s = kNaN, bool isGetEffect = false);

    /// "Ghost": an afterimage.
    void ghostStart(const Value& o = {});
    void ghostStop();
    void ghostInit();

    void setVisible(bool visible) override;
    /// -1 none, 0 an ellipse, 1 a silhouette; any other an ellipse that lights leave alone.
    int shadowType() const { return shadowType_; }
    void setShadowType(int type);
    double shadowColor() const { return shadowColor_; }
    void setShadowColor(double color);
    /// Its own ellipse, in place of the world's.
    const Ref<Texture>& shadowT() const { return shadowT_; }
    void setShadowT(const Ref<Texture>& texture);
    Value getShadowObj() const { return shadow; }
    /// Makes the shadow, or places the one that it has.
    void flushShadowImg();
    void flushShadowPosition();
    /// Shapes a silhouette after the shown frame; nothing for another kind of shadow.
    void flushShadowLight();
    /// The width of the body, which an ellipse follows. True when an ellipse was resized.
    bool setShadowWidth(double width);
    void disposeShadowImg();

    /// While false, `ghostStop` does nothing.
    bool isStopGhost = true;
    bool effectGhost = false;
    double ghostAl = 0.6;
    int ghostInterval = 50;
    std::string ghostBlend = "add";
    double ghostColor = 0x00CCFF;
    /// The options of the running trail.
    Value ghostObj;

    /// {w}: the width that an ellipse is based on.
    Value shadow;
    Ref<Image> shadowImg;
    double shadowWScale = 1;
    double shadowImgY = kNaN;
    /// The alpha of a tinted shadow.
    double defShadowAL = 0.6;
    Ref<ShadowLogic> sl;
    /// The record of the nearest light that moves its shadow.
    Value siObj;

private:
    void addGhost();
    void disposeShadows();

    struct Shadows;
    FacetOf<Shadows> shadows_{*this};
    int shadowType_ = 0;
    double shadowColor_ = kNaN;
    Ref<Texture> shadowT_;

public:
    // ---- Label sets and commands (core/Commands.cpp) ----

    /// Plays a label even if the current one holds.
    Value forcePlayLabel(std::string label);
    /// Switches to the labels "prefix_name"; `autoReplaceFrontLabel` lets "prefixname" stand in for "name".
    virtual void turnFrontLabel(std::string prefix);
    void autoReplaceFrontLabel(std::string prefix);
    /// A name without the prefix of the label set in force.
    std::string_view withoutFrontLabel(std::string_view label) const;
    /// The name in "name:反向", which asks for it backwards; nothing for any other label.
    static std::optional<std::string_view> reversedLabel(std::string_view label);
    void addDisableLabel(std::string_view label);
    void removeDisableLabel(std::string_view label);
    bool getIsExistLabel(Key label) const override;

    /// "Shoujian": sheathes its weapon.
    void shoujian();
    void finAct();
    /// Cuts the queued steps at the first that would never end.
    void checkFinActArr();
    void cancelAll();
    /// Takes the camera's aim back to the actor, unless `noAutoCameraP`.
    void resetCameraOffset();
    /// It starts to fall.
    void onFall();
    /// The follow-up of an owner whose projectile has hit `target`.
    void hitGotoPlayLabel(const Ref<ZGameSprite>& target, std::string label);

    /// The combo window: the label to which another press of the key that began this action leads.
    std::string clickGotoLabel() const;
    void setClickGotoLabel(std::string label);
    bool clickA(std::string_view key = "keyA");
    bool clickGoto(std::string_view key, std::string label);

    MaybeText lastAttackLabel() const;
    int lastAttackFar() const;

    std::vector<std::string> dLabelCatch;
    /// The queued steps of the action sequence, each "label" or "label:parameters".
    std::vector<std::string> actArr;
    bool actplayStart = false;
    /// The key that began the current action, and the record {clickKey, key name: {gotoLabel}}.
    std::string parentClick;
    Value clickAObj;

private:
    void disposeCommands();

public:
    // ---- Turning into another actor, "bianshen" (core/Shapeshift.cpp) ----

    /// Plays `action` and then becomes a fighter of `lib`; calls `finRet(new actor, argas...)`.
    bool shapeshift(std::string action, const Value& lib, std::string_view mcName = {},
                    std::string_view className = {}, const Function& finRet = {}, const Value& argas = {});
    void shapeshiftFun();
    bool shapeshiftLib(std::string_view lib, const Value& pending = {});
    /// Plays the label as soon as the actor is free. Pass `bianshenLabel` to try the pending one again.
    void gotoPlayBianshen(std::string label);

    Value shapObj;
    std::string bianshenLabel;

private:
    struct Shapeshift;
    FacetOf<Shapeshift> shapeshift_{*this};

public:
    // ---- Lanes and the world's areas (core/Lanes.cpp) ----

    /// 1 is the front lane, 2 the back.
    int line() const { return line_; }
    void setLine(int num);
    /// Changes the number alone, and places nothing.
    void assignLine(int num) { line_ = num; }
    /// Made on first request.
    Ref<JumpLineLogic> getJumpLineLogic();
    /// With `force`, a change that cannot start now waits for the idle label.
    void jumpLine(bool force = false);
    void jumpLineLogic();
    bool checkNoJumpLine();

    /// Reports trigger areas, and gives the push out of blocking ones. With a group of areas `co` it only
    /// updates the icons of those.
    double checkWorldBorder(const Value& co = {}, double srcX = -1);
    /// The push out of a blocking area that runs on past a world border, for a body so deep in it that its
    /// own push would go on past the border; no trigger is reported.
    double pushOutPastBorder();
    bool checkIsInPass() const;
    void onAreaIn(const Value& border, bool isIn);
    /// The actors inside a trigger area: a copy of the list `inD` of its border record.
    static std::vector<Ref<ZGameSprite>> actorsIn(const Value& border);
    void checkWordIco();
    /// Moves by `dx`, and gives how far from its goal that left it.
    double addOppsitMove(double dx, const Ref<ZGameSprite>& checkUser = {}, bool isLockBorder = false);

    /// Its rank among the actors of its lane; the larger is drawn in front.
    int defaultDepth = 0;
    bool isJumpLineing = false;
    bool isDelayJumpLine = false;
    Ref<JumpLineLogic> jll;
    /// The world's left and right borders stop it.
    bool isCheckWorldBorder = false;

private:
    void disposeLanes();

    struct Lanes;
    FacetOf<Lanes> lanes_{*this};
    int line_ = 1;

public:
    // ---- Skills (skills/Skills.cpp) ----

    void addSkillAction(const Value& skill);
    bool addSkill(const Value& skill, const Ref<ZGameSprite>& target = {}, bool isAddBuffer = true);
    bool addBuffer(const Value& skill, const Ref<ZGameSprite>& target = {}, bool isAddBuffer = true);
    void updateSkill(const Value& skills);
    /// Files one record: by its `action`, or as a passive skill.
    void dispatchSkill(const Value& skill);
    bool checkConFun(Key key, const Value& conObj);
    /// The records that are tested again at every change of health.
    const std::vector<Value>& updateSkillV() const;

    const Value& currSkillObj() const { return cso_; }
    void setCurrSkillObj(const Value& skill);
    /// The skill that is about to start, else the running one.
    Value getCurrSkillObj() const;
    bool isCurrSkilling() const;

    void updateStartTime(const Value& skill);
    bool isCDFinGroup(std::string_view cdGroup) const;
    void cdGroupStart(std::string_view cdGroup);

    /// Whether it offers skill buttons.
    bool isCheckSkillIco() const { return isCheckSkillIco_; }
    void setIsCheckSkillIco(bool isCheck);
    void checkShowSkillIco();
    Value getSkillObjById(const Value& id) const;

    void useSkillLogic(std::string_view skillIds);
    void useItemLogic(std::string_view itemId);
    /// "Juli": the gap between the two bodies.
    double getJuli(const Ref<ZGameSprite>& other) const;

    /// Input action or label -> list of skill records.
    Value skillActionObj;
    /// Label -> list of the skill records that have a button there.
    Value actionSkillActionCatch;
    std::vector<Value> flySkillCheckArr;
    /// The monster skill that is being added.
    Value skillObj;
    /// The skill that is forced to start next, and the one that waits for its `delay`.
    Value gotoSkillObj;
    Value delaySo;
    /// The frame's window for that: 1 open, 0 closed, -1 closed for good.
    int isExecsoType = 0;
    /// Skill id -> when its buffers last started (server clock).
    Value cdCatch;
    /// A factor on the cool-downs of its AI.
    double cdScale = 1;
    std::string firstActLabel;
    /// The element of its blows.
    std::string dam_type;
    Ref<PowerLogic> pl;

protected:
    bool checkCon(const Value& record, const Ref<ZGameSprite>& target = {});

private:
    void disposeSkills();

    struct Skills;
    FacetOf<Skills> skills_{*this};
    Value cso_;
    bool isCheckSkillIco_ = false;

public:
    // ---- Buffers (skills/Buffers.cpp) ----

    void execBufferByObj(const Value& skill, const Ref<ZGameSprite>& target = {}, bool isRestartCD = false,
                         const Value& hit = {});
    void execBuffer(const Value& row, bool isClone = true);
    /// Made on first request.
    Ref<ExecBufferLogic> getExecBufferLogic();
    void checkBufferTimeout();
    void bufferHitFin();
    /// Without an id, those of every skill.
    virtual void clearBufferAction(const Value& skillId = {});
    void removeBuffer(const Value& key);
    void recoverDefault();
    void execEffect(std::string_view params);
    void hiddenGlobalEffect(std::string_view geName, bool isHidden) override;

    void addBufferObj(const Value& row);
    /// The running effects by their `var`; absent until the first.
    const Value& getBufferCatchObj() const { return bufferCatchObj_; }
    Ref<ZClip> bufferDispose(const Value& rowOrVar, bool isOver = false);

    bool checkKeepProperty(std::string_view property) const;
    void addKeepProperty(std::string_view property);
    void removeKeepProperty(std::string_view property);

    /// The ledger: key -> list of buffer rows.
    Value bufferCatch;
    Ref<ExecBufferLogic> ebl;
    /// The global effects and picture colours that `recoverDefault` puts back.
    Value srcGlobalEffect;
    Value srcColorObj;

protected:
    void execBufferById(std::string_view ids, std::string_view key, const Ref<ZGameSprite>& target = {},
                        const Value& action = {}, const Value& hit = {});

private:
    void addBufferCatch(std::string_view key, const Value& row);
    void disposeBuffers();

    struct Buffers;
    FacetOf<Buffers> buffers_{*this};
    Value bufferCatchObj_;

public:
    // ---- Effect clips on the body, and kill effects (skills/EffectClips.cpp) ----

    void showEffect(std::string_view model, std::string_view dir = "effect", const Value& effect = {});
    Ref<ZClip> showEffectLib(const Value& libObj, std::string_view mcName, double scale = 1, double y = kNaN,
                             const Value& property = {}, bool isCheckDir = false);
    void showEffectByObj(const Value& effect);
    /// The list of the live clips of that name, or null.
    Value getEffectByName(std::string_view effectName) const;
    void disposeEffectByName(std::string_view effectName);

protected:
    bool checkIsShowEffect(const Value& cfo) override;

private:
    /// Listens to `EVENT_AREA`, until it has handled one.
    void firstAreaHandle();
    void effectClipAreaHandle(const Ref<ZClip>& effect);
    void killEffectHandle(const Value& kill);
    void disposeEffectClips();

    struct EffectClips;
    FacetOf<EffectClips> effectClips_{*this};

public:
    // ---- Spawned sprites and projectiles, "props" (skills/Spawns.cpp) ----

    void propHandle(const Value& request);
    void propLogic(const Ref<ZGameSprite>& prop, const Value& repeat = {});
    void setHitObject(const Value& record);
    void stopHit() { hitObj = nullptr; }
    /// What a spawned sprite does when it has scored a hit.
    void propAttackLogic();
    Ref<ZGameSprite> getPropById(std::string_view propName) const;

    void resetTween(std::string_view params);
    void removeCatchTween(const Ref<Tween>& tween = {});
    void delayScale(double factor, double time = 100);
    void delayOutHiddenDispose(double delay, double time = 100);
    void delayInShow(double time = 100, double al = 1, double delay = 0);

    bool checkShowCon(const Value& record);
    /// It has just started a grab.
    bool isPasting() const;

    /// The owner of a spawned sprite or summon, and the target that it had at launch.
    Ref<ZGameSprite> prop_user;
    Ref<ZGameSprite> propTarget;
    /// The item that it was spawned from.
    Value propCFO;
    /// It only plays, and never strikes.
    bool movieOnly = false;
    /// The records with which its whole body strikes, and its path.
    Value hitObj;
    Value checkPoint;
    /// The timer that disposes it.
    int delayDispose = 0;

private:
    void disposeSpawns();

    struct Spawns;
    FacetOf<Spawns> spawns_{*this};

public:
    // ---- Death, revival and rewards (skills/Death.cpp) ----

    virtual void die();
    /// "Fuhuo": comes back to life.
    void fuhuo(bool isPlayLabel = true);
    void revive(bool isPlayLabel = true) { fuhuo(isPlayLabel); }
    /// Dies by shattering.
    void apart(double xp = 0, double yp = 0, int apartType = 0);
    void addApart(const Ref<DisplayObject>& d);

    void dieShowProp();
    /// Appends to the drops, if there are any.
    void setPropArr(const Value& drops);
    void addPropObj(const Value& drop);
    void addPropItem(const Value& pid, double num = 1, int type = 1);
    void showPropById(std::string_view ids);

    bool isDie = false;
    bool isApart = false;
    /// "Shoufu": its soul is being captured.
    bool isShowfuing = false;
    /// What it drops: a list of {pid, num, type}.
    Value propArr;
    bool noShowProp = false;
    bool isShowDieProp = false;
    Ref<ApartLogic> al;

private:
    /// The last step of setting fight data.
    void initPropArr();
    void disposeDeath();

    struct Death;
    FacetOf<Death> death_{*this};

public:
    // ---- Summoned fighters (skills/Summons.cpp) ----

    Ref<ZGameSprite> createPerson(std::string_view mcName, std::string_view pstr = {}, double hitScale = 0.5,
                                  double hpScale = 0.5, std::string_view defAction = {},
                                  std::string_view libName = {}, std::string_view effectLib = {},
                                  std::string_view effectName = {}, std::string_view bossName = {});
    void setPropFightData(const Ref<ZGameSprite>& child, double attackScale = 0.5, double hpScale = 0.5,
                          std::string_view bossName = {});
    /// "Zhaohuan", a summon: its entry is over.
    void zhaohuanComplete(const Ref<ZGameSprite>& fighter);

    Ref<ZGameSprite> create_user;
    /// Its figures as a share of its summoner's.
    double numScale = kNaN;

private:
    /// A fighter that a spawn request made: it joins the actor's side.
    void summonFromRequest(const Ref<ZGameSprite>& person, const Value& request);

    struct Summons;
    FacetOf<Summons> summons_{*this};

public:
    // ---- Set-up, facing and the camera (motion/SetUp.cpp) ----

    void setMovieObject(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                        bool delayInit = false, std::optional<double> set_libScale = {}) override;
    void play() override;
    void stop(bool isStopChild = true) override;
    virtual void loadMosterID(const Value& /*id*/) {}

    /// In cm, and in kg.
    double stature() const;
    double bodyWeight() const;
    /// Holds until its scale changes; a spawned sprite takes its spawner's weight.
    void setBodyWeight(double kg);

    int gameDirection() const override { return gameDirection_; }
    void turnDirection(bool isForce = false) override;
    void turnLeft(bool isForce = false);
    void turnRight(bool isForce = false);
    int getMCDirection() const { return mcDir; }
    bool turnEnable() const;
    void setTurnEnable(bool isEnabled) { turnEnable_ = isEnabled; }
    /// It faces its target, and backs away where another would turn.
    bool lockTargetDir() const;
    Ref<ZGameSprite> getAITarget() const;

    void follow(double speed = 0.2, double tween = 2, bool isSetDefault = false);
    void stopFollow();
    void checkWorldCamera(bool isCheck);

    /// Its portrait.
    Ref<Texture> head;
    /// The way that the clip is drawn.
    int mcDir = 1;
    /// The facing that it is to have when the label ends, and when the clip is ready.
    int delayDirection = 1;
    int initDir = 0;
    /// Wall clock.
    double parentTurnTime = kNaN;
    bool isTurnDirGotoLabel = false;
    /// Half the width of its body, as shown and unscaled.
    double halfX = kNaN;
    double srcHalfX = kNaN;
    /// The pivot at the real scale.
    double p_x = kNaN;
    double p_y = kNaN;
    double d_gravity = 2;
    double d_force = 1;
    /// Bodies do not push it, and `zml` does not move it.
    bool isNoPush = false;
    bool isNoMove = false;
    /// The timer that loads the monster row that the clip names.
    int loadTimeout = 0;

    /// The camera follows it; its moves and zooms may reach the camera; a frame of it has zoomed.
    bool isCameraFollow = false;
    bool isFollowCamera = true;
    bool isCameraModify = false;
    bool isCheckCameraScale = false;
    /// The offset of the camera's aim, which an action resets unless `noAutoCameraP`.
    double cameraPX = 0;
    double cameraPY = 0;
    bool noAutoCameraP = false;

protected:
    /// Reads the clip's properties, as soon as the clip record is there.
    virtual void init();

private:
    /// The scale has changed, and with it the weight.
    void clearWeight();
    void disposeSetUp();

    struct SetUp;
    FacetOf<SetUp> setUp_{*this};
    int gameDirection_ = 1;
    bool turnEnable_ = false;

public:
    // ---- The frame step (motion/FrameStep.cpp) ----

    void advanceTime(double time) override;
    /// A new frame's scaled root motion.
    virtual void moveHandle(const Value& move);
    virtual void enterFrameHandle();
    /// Gives the display that it made of the named child, if any.
    virtual Ref<DisplayObject> mcNameHandle(const Ref<DisplayObject>& child, bool isMosterSet = false);

    void setTimeScale(double scale) override;
    double rTimeScale() const;
    void setScale(double scale) override;
    /// Always the live world; `isSetWorld` tells whether the actor was placed in it.
    Ref<ZWorld> world() const override;
    virtual void setWorld(const Ref<ZWorld>& world);
    void setCurrLabelObj(const Value& record);

    void light();
    void flushLight();
    void showDebugBuffer(const Ref<ZGameSprite>& target, const Ref<ZGameSprite>& attacker) const;
    /// Ends an effect that a frame has set free of the actor.
    void effectFrameComplete(const Event& event);

    static inline int moveID = 0;

    Ref<ZMoveLogic> zml;
    bool isSetWorld = false;
    /// The scene's scale for persons, and the scale that was asked for; it shows at their product.
    double worldScale = 1;
    double scaleNum = 1;
    /// Its motion makes up for lost time in whole steps. This hides the switch of all clips.
    bool isAutoSkip = true;
    /// The frame that was stepped last, and when (wall clock).
    int parentFrame = -1;
    double parentEnterFrameTime = kNaN;
    /// The time spent in the running action sequence.
    double actPassTime = kNaN;
    /// The motion towards the next frame, and a glide of the ground line.
    Value tweenObj;
    Value moveYObj;
    /// A queue of frame scripts, and the last script that acts once in a flight.
    Value powerFrameObject;
    Value aldObj;
    /// Where the next aimed impulse is to land.
    std::optional<Point> targetMovePoint;
    bool isMovieTarget = false;
    double targetXLen = kNaN;
    double targetYLen = kNaN;
    /// The turn that a spinning motion has made so far.
    double moveAddR = kNaN;
    /// 1: the next `play` lets go of the hold.
    int delayPlayHoldMove = 0;
    /// The skill that a frame has named.
    std::string currSkill;
    Ref<FireEffectLogic> fel;
    bool checkFireEffect = false;
    Ref<ZClip> topLight;

private:
    void disposeFrameStep();

    struct FrameStep;
    FacetOf<FrameStep> frameStep_{*this};

public:
    // ---- Playing and ending labels (motion/Labels.cpp) ----

    /// The same label is refused when it is asked for again within this time.
    static inline double minCheckLabelTime = 30;
    static inline bool isAutoBackTimeScale = true;

    /// Null when it is refused.
    Value gotoPlayLabel(std::string label, std::optional<bool> isPlayToEnd = {},
                        bool reverse = false) override;
    /// True when a rule has dealt with the end of the label.
    virtual bool frameComplete(std::string label);
    void gotoPlayEndLabel();
    void playDieLabel();
    void hiddenDie();
    /// "Qishen": gets up.
    void qishen();
    /// Drops a getting up that waits for its timer.
    void cancelQishen();
    void checkFallAction(bool forceAction = false);
    virtual bool checkHitFloorAction();
    void checkDelaySoHandle();

    /// The landing label.
    const std::string& f_label() const { return f_label_; }
    void setF_label(std::string label);
    bool defaultContralRun() const { return defaultContralRun_; }
    void setDefaultContralRun(bool isRun);

    // What a fighter fills in.

    virtual void wait(bool /*isKeyDown*/ = false, bool /*isFrameComplete*/ = false) {}
    virtual void gotoPlayActFin() {}
    virtual bool key_d(bool /*isDown*/) { return false; }

    /// The current label holds: a fighter lets no other cut it.
    bool isHoleMovie = false;
    Value currLabelObj;
    /// The idle label, that for the air, that for dying, and the one that follows near an edge.
    std::string defaultWait;
    std::string d_label;
    std::string defaultDieLabel;
    std::string beLabel;
    /// An action has replaced the landing label.
    bool isModifyF_label = false;
    /// Every request becomes this label; only this label may start.
    std::string onlyPlayLabel;
    std::string onlyAllowLabel;
    bool forcePlayComplete = false;
    bool forcePlayDieLabel = false;
    bool isNoHiddenDie = false;
    bool isCheckFrameCompleteFly = true;
    /// Untouchable ("wudi") for the length of a skill.
    bool isSkillWD = false;
    /// The label lets it take part in pushing.
    bool inLogicCheckBorder = true;
    /// The strength of the label's blows.
    double g_asn = kNaN;
    /// Server clock: the start of this label, of the one before, and of the last that left locomotion.
    double gotoPlayTime = kNaN;
    double gotoPlayParentTime = kNaN;
    double gotoNoWaitTime = kNaN;
    /// Wall clock: the start of the label that follows up a hit.
    double isOnHitLabelTime = kNaN;
    /// 1 walks where it would run.
    int moveState = 0;
    /// Its entry into the fight is running.
    bool fightIniting = false;
    /// "Zuandi": it is burrowed; and the label that brings it out.
    bool isZuandiIng = false;
    int zuandiAIType = 0;
    std::string jumpOutLabel;

private:
    void disposeLabels();

    struct Labels;
    FacetOf<Labels> labels_{*this};
    std::string f_label_;
    bool defaultContralRun_ = false;

public:
    // ---- Place, height, floors and borders (motion/Position.cpp) ----

    /// The least move that is made, and the margin of `lsLockBorder`; NaN until first needed.
    static inline double minMoveCheck = kNaN;
    static inline double minCNum = kNaN;

    virtual bool moveToX(double x, double time = 1, const Ref<ZGameSprite>& checkUser = {},
                         bool isCheckPush = true);
    void updateMoveX();
    void updateMoveY();
    void spriteMove();
    double walkScale() const { return walkScale_; }
    void setWalkScale(double scale);
    static bool checkIsWalk(std::string_view label);

    /// The ground line. It is drawn at `superY`, which is that plus `jumpY`.
    double y() const override { return groundY_; }
    void setY(double y) override;
    double superY() const { return DisplayObject::y(); }
    void setSuperY(double y);
    double jumpY() const override { return jumpY_; }
    virtual void setJumpY(double height);
    double floorY() const { return groundY_ + jumpY_; }

    bool isFly() const;
    bool currIsMoveY() const;
    void fallFun(double defNum = 30, bool isCheckProp = true, const Ref<ZGameSprite>& ground = {});
    void execFall(double defNum = 30);
    virtual void onTouchFloor();
    /// Those who stand on its floor boxes follow it.
    void checkMoveFloor(const Function& updateFloor = {}, bool isTurnDir = false);
    bool lsLockBorder() const;
    /// Whether the checked world borders would refuse it a place at x.
    bool isBeyondBorders(double x) const;
    void checkBorderWorld();

    /// From x to the edges of the idle box.
    double leftWidth() const;
    double rightWidth() const;
    double backWaitWidth() const;
    double frontWaitWidth() const;
    double getTop() const;
    /// The world's layer above its lane.
    Ref<Sprite> getTopSprite() const;
    Ref<Sprite> getTopParent() const { return getTopSprite(); }
    Value getCurrFrameMoveLen();
    virtual Value getNextFrameMove() { return {}; }

    Ref<CheckFloorY> cfy;
    /// The floor box that it stands on, and the pit that it is over.
    Value currFloor;
    Value currFallAO;
    bool isCheckFloorY = true;
    /// Its own floor boxes carry nobody.
    bool isNoCheckFloor = false;
    /// The heights from which it counts as airborne.
    double minJumpY = kNaN;
    double minJumpY2 = kNaN;
    /// The heights that it has had since it last landed, summed.
    double parentAddJumpYNum = 0;
    double initJumpY = kNaN;
    double touchFloorRotation = kNaN;
    bool isNoMoveX = false;
    bool isStopMove = false;
    /// Is given the x of each move, and takes the move over by answering true.
    Function moveXListener;

private:
    /// Puts it at a height, past the rules of `setJumpY`.
    void placeHeight(double height);
    void disposePosition();

    struct Position;
    FacetOf<Position> position_{*this};
    double groundY_ = 0;
    double jumpY_ = 0;
    double walkScale_ = 1;

public:
    // ---- Boxes, "areas" (boxes/Boxes.cpp) ----

    /// Takes a frame's list of boxes.
    void areaHandle(const Value& arr);
    /// A box as {x, y, x2, y2, w, h} in its parent's space; null while it is in no world.
    Value getFormatAreaObj(const Value& box);
    /// It has moved or turned, so the formatted boxes are stale.
    void dropAreaCatch();
    void setScaleX(double scale) override;

    const std::vector<Value>& uarea() const { return u_area; }
    void pushuarea(const Value& box);
    void removeuarea(int index);
    void clearuarea();
    /// A label starts: the plain body boxes that carry options go, and so does a mask that a box made.
    void removeOptionAreas();
    void removeAreaMask();

    /// The body, in the clip's units.
    double getAreaWidth() const;
    double getAreaHeight() const;
    Value getUAreaObj() const;
    Value getUnderattackAreaObj(bool isGetCurr = true) const;
    /// The body in the idle label, unscaled; measured when first needed.
    Value waitArea() const;
    double waitWidth() const;
    double waitHeight() const;
    /// The idle label has started: measures the body, unless that is done.
    void measureWaitArea();

    void flushDebugArea();
    /// Its border box has changed; a fighter pushes here.
    virtual void checkBorder(double /*srcX*/ = -1, bool /*isNowCheck*/ = false, double /*backBl*/ = 0.5,
                             const Ref<ZGameSprite>& /*passZG*/ = {}) {}
    void currFallAll();

    /// The live boxes, and the boxes as the frame shows them, spent ones too.
    std::vector<Value> u_area;
    std::vector<Value> u_area2;
    /// Its boxes that others can stand on.
    std::vector<Value> floorArr;
    /// The current border box.
    Value parentBorderObj;
    /// The label whose first list of boxes is skipped.
    std::string extendsArea;
    /// Boxes were taken since the label started.
    bool isAreaHandle = false;

private:
    void disposeBoxes();

    struct Boxes;
    FacetOf<Boxes> boxes_{*this};

public:
    // ---- The target's side of a hit (boxes/Target.cpp) ----

    /// Its side. Actors strike only those of another.
    const std::string& group() const { return group_; }
    void setGroup(std::string group);

    /// The body box that the rectangle strikes, or null; with `x2` and `y2` 0 it is a point. `h_o` is the
    /// attack box, `u_o` a body box, and `gs` the other actor.
    Value checkHit(double x, double y, double x2, double y2, const Value& h_o, const Ref<ZGameSprite>& gs,
                   bool isPoint, int hitsSoFar, bool isCheckGSDir = true, bool isNoHitCheck = false);
    bool checkHitOnly(double x, double y, double x2, double y2, const Value& h_o, const Ref<ZGameSprite>& gs);
    /// Its own attack box that the rectangle meets, or null.
    Value checkHitArea(double x, double y, double x2, double y2, const Value& h_o,
                       const Ref<ZGameSprite>& gs);
    /// The reaction, which a fighter fills in.
    virtual void hitLogic(const Value& /*h_o*/, const Ref<ZGameSprite>& /*gs*/, Point /*p*/,
                          const Value& /*u_o*/, bool /*isPoint*/, int /*hitsSoFar*/,
                          bool /*isNoHitCheck*/ = false) {}
    void showOtherUnderAttackEffect(double x, double y, const Value& h_o);
    void underAttack(const Value& hit, const Value& arr, const Ref<ZGameSprite>& gs);
    /// "Fangyu": whether the body box guards against the attack box.
    static bool checkIsFangyu(const Value& h_o, const Value& u_o);

    /// On the attacker: whether its strike on the box `u_o` of `gs` stands.
    virtual bool checkHitedObject(const Value& u_o, const Value& h_o, const Ref<ZGameSprite>& gs,
                                  int hitsSoFar);
    /// Reflects this projectile off `gs`.
    void propTurnBack(const Ref<ZGameSprite>& gs);
    void pushHitGS(const Ref<ZGameSprite>& gs);

    /// Those whom its projectiles struck for a follow-up label.
    std::vector<Ref<ZGameSprite>> hitGSArr;
    Ref<ZGameSprite> turnBackZGS;
    /// This projectile has made its owner play the follow-up.
    bool isUgoto = false;

private:
    void disposeTarget();

    struct Target;
    FacetOf<Target> target_{*this};
    std::string group_{kPlayerGroup};

public:
    // ---- The attacker's side of a hit (boxes/Attacks.cpp) ----

    /// The least time between two resolutions after a strike.
    static inline double checkAreaMinTime = 10;

    void execAreas(bool isForce = false);
    void checkAld(double checkTime = 0);
    /// Forgets whom it has struck already.
    void clearPassHit();
    /// Drops the timer of `checkAld` and the last point of the sweep.
    void cancelAld();
    bool isCheckHitCD(const Value& onHit);
    void delayOnHitCheck(int type = 0);

    /// Where the camera aims.
    double cameraX() const { return x() + cameraPX * gameDirection_; }
    double cameraY() const { return superY() + cameraPY; }
    void cameraScale(double scale, double time = 0.05, double moveTime = 0.2);
    void cameraOut();

    /// The on-hit record that waits for the follow-up.
    Value onHitObj;
    double checkHitPointTime = 0;
    /// The hit entries {zgs, o, hitTime, hitNum} of the world's hit test, kept until the idle label.
    Value passHItV = Value::list();

private:
    void disposeAttacks();

    struct Attacks;
    FacetOf<Attacks> attacks_{*this};

public:
    // ---- Taking damage (boxes/Damage.cpp) ----

    /// Hits cost no health.
    static inline bool isStopAttackNum = false;

    /// Gives the damage record, or null. A `hitType` of 0 is a blow.
    Value underAttackModifyHPLogic(const Ref<ZGameSprite>& attacker, const Value& hit, double damageScale = 1,
                                   int hitType = 0);
    virtual void startSave() {}

private:
    struct Damage;
    FacetOf<Damage> damage_{*this};

public:
    // ---- Binding, the effects of boxes, and skills by id (grabs/Binding.cpp) ----

    /// The bounds for the height of a binding clip; NaN until first needed.
    static inline double minBindHNum = kNaN;
    static inline double maxBindHNum = kNaN;

    void bindLogic(const Value& libObj, std::string_view mcName, const Ref<ZGameSprite>& binder, double time,
                   int type = 0, const Value& property = {});
    void bindLogicByObj(const Value& effect, const Ref<ZGameSprite>& binder);
    void unBind();
    /// Bound so that neither its x nor its height may change.
    bool isBoundToGround() const { return isBinding && (bindType == 1 || !isBindFly); }

    void playEffectDAPE(const Value& record, const Ref<ZGameSprite>& binder = {}, const Value& h_o = {});
    void playEffectDUE(const Value& record, Point p);
    void playEffectLogic(const Value& libObj, std::string_view mcName, double keepNum = 0,
                         double keepTime = 0, double speed = 1, uint32_t color = 0xFFFFFF,
                         const Value& property = {}, const Ref<ZClip>& zm = {});
    bool getIsBufferIng(std::string_view mcName = {}) const;
    void cancelExecBufferLogic();
    /// Stuns a fighter.
    virtual void xuanyun(double /*time*/ = 0) {}
    double bufferTimeScale() const { return bufferTimeScale_; }
    void setBufferTimeScale(double scale);

    Value execSkillById(std::string_view ids, bool isSkillFun = false);
    void execSkillFun(const Value& rows, std::string_view id);

    bool isBinding = false;
    /// 1 is bound to the ground.
    int bindType = 0;
    bool isBindFly = false;
    Value bindObj;
    Value bindProperty;
    Ref<ZGameSprite> bindZG;
    /// On a binder: a binding lasts as long as its label.
    bool isBinded = false;

private:
    void disposeBinding();

    struct Binding;
    FacetOf<Binding> binding_{*this};
    double bufferTimeScale_ = 1;

public:
    // ---- Grabs, "past" (grabs/Grabs.cpp) ----

    /// It is grabbed by `grabber`, with that box.
    virtual bool past(const Value& box, const Ref<ZGameSprite>& grabber);
    virtual void cancelPast(bool isRealCancel = true);
    /// Frees it, and those that it holds, if that is allowed just now.
    void cancelPastFun();
    /// The actor that holds it.
    const Ref<ZGameSprite>& p_zgs() const { return p_zgs_; }
    void setP_zgs(const Ref<ZGameSprite>& grabber);

    void addPast(const Ref<ZGameSprite>& gs);
    void removePast(const Ref<ZGameSprite>& gs);
    int pastNum() const { return static_cast<int>(pastArr.size()); }
    bool pastEnable(const Ref<ZGameSprite>& ug, double num = kNaN) const;
    void flushPastPosition(double delay = 10);
    void flushThisPastPosition();
    /// A rotation point {x, y, r} of the clip, in its parent's space.
    Value getARObj(const Value& ar) const;
    /// Pulls `zg` to a named point in `time` seconds.
    bool pastMoveTo(std::string_view pointID, double time, const Ref<ZGameSprite>& zg,
                    const Function& finRet = {}, int uPositionType = 1, std::string label = "被吸中");

    /// Those that it holds; and when (game clock), and on which frame, it last took one.
    std::vector<Ref<ZGameSprite>> pastArr;
    double pastTime = kNaN;
    int pastIndex = 0;
    /// The box that holds it, the clip of that box, and the label that it keeps meanwhile.
    Value pastObj;
    Ref<ZClip> pzm;
    std::string pastLabel;
    /// The label that it keeps while it is pulled.
    std::string isPastMoveLabel;
    bool isCancelPast = false;

private:
    void disposeGrabs();

    struct Grabs;
    FacetOf<Grabs> grabs_{*this};
    Ref<ZGameSprite> p_zgs_;

public:
    // ---- Effect and spawn texts, and effects beside the actor (grabs/EffectStrings.cpp) ----

    struct AttachedEffect {
        Ref<ZClip> zm;
        Value o;
        /// The height of the body when it was attached.
        double h = 0;
        bool isBehind = false;
    };

    Value showEffectByString(std::string_view dape, int playType = 0, const Ref<ZGameSprite>& gs = {},
                             const Value& ho = {}, const Ref<ZClip>& zm = {});
    void playEffectByStr(std::string_view str, const Ref<ZGameSprite>& gs = {}, const Value& h_o = {},
                         bool isDelay = false, const Value& pobj = {});
    void addEffect(const Ref<ZClip>& zm, bool isBehind = false, const Value& o = {});
    void removeEffect(const Ref<ZClip>& zm);
    void flushBindDisplay() override;

    std::vector<AttachedEffect> addEffectCatch;

private:
    /// {dape, mc}.
    void propKeepHandle(const Value& keep);
    void addEffectFloorFun(const Ref<DisplayObject>& d);
    void disposeEffectStrings();

    struct EffectStrings;
    FacetOf<EffectStrings> effectStrings_{*this};

public:
    // ---- Teleports, pushes and other small moves (grabs/Moves.cpp) ----

    void setX(double x) override;
    /// Refuses a run of jumps in quick succession.
    void gotoPlay2(int frame) override;
    bool magicMove(double x = kNaN, int line = -1, const Function& finRet = {}, int type = 0);
    /// A push in design units.
    void setPowerModify(double x, double y, double ax = 0, double ay = 0, double gravity = kNaN,
                        double force = kNaN);
    void formatCopyPosition(const Ref<ZGameSprite>& copy, const Ref<DisplayObject>& d);
    void addChildAtEnd(const Ref<DisplayObject>& d);
    void addToFloor();
    /// The depth scale of its owner, else its own.
    double srcJscale() const;
    void turnDirToTarget();
    void setDefaultWait(std::string label);
    /// Starts a skill on a fighter.
    virtual bool execSoFun(const Value& so, bool isCheckDelay = true);

    Ref<WinkMoveLogic> wm;
    /// Server clock.
    double parentMagicMoveTime = kNaN;
    /// The frame jumps in the present run.
    int minGotoI = 0;

private:
    void gotoEndLabelHandle();
    void disposeMoves();

    struct Moves;
    FacetOf<Moves> moves_{*this};

public:
    // ---- Taking another's place, splitting and disposal (grabs/Lifetime.cpp) ----

    /// This actor takes the place of `zg`, which is disposed.
    void turnGameSprite(const Ref<ZGameSprite>& zg);
    /// The running buffers as {id: {st: start time}}, to carry them into another actor or stage.
    Value getSaveBufferCatchObj() const;
    void setSaveBufferCatchObj(const Value& buffer);
    /// Splits off the copies that a frame's named points ask for, and gives those points parsed.
    Value checkPosition(const Value& points);
    void dispose() override;

    /// The lane of the actor that it split off from.
    int sepLine = 0;

private:
    struct Lifetime;
    FacetOf<Lifetime> lifetime_{*this};
};

}  // namespace quorin
