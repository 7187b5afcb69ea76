/*
 * Builds an actor in a fixed order and looks after its recorded listeners, hidden pictures, job
 * and AI. The clip is constructed first; then come the starting values, the subscriptions to the
 * clip's events, the motion and floor helpers and, where `zcs()` allows it, `init`. State that
 * only this code needs sits in `Core`, whose handlers mostly unwrap an event's datum and pass it
 * to the actor. Job and AI are worked out on demand and then kept.
 */
#include "game/actor/ZGameSprite.h"

#include <algorithm>

#include "game/ai/ZAI.h"
#include "game/combat/ZMoveLogic.h"
#include "game/role/RoleInfo.h"
#include "game/world/CheckFloorY.h"
#include "game/world/ZWorld.h"
#include "movie/display/ZImage.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZGameSprite;

/// In design pixels.
constexpr double kAirborneHeight = 100;
constexpr double kLeastAirborneHeight = 20;
constexpr std::string_view kDefaultJob = "1";

Ref<ZGameSprite> makeActor(const Value& libObj, std::string_view mcName, const Value& initObj) {
    return make<ZGameSprite>(libObj, mcName, 1, false, false, kNaN, initObj);
}

// Turns the native struct into a record, so that callers through the member table can read its two
// fields by name.
Value jumpLengthValue(const C& actor, double px, double py, double gravity) {
    const auto jump = actor.getPowerLen(px, py, gravity);
    return Value::record({{"len_num", jump.len_num}, {"num", jump.num}});
}

// Returns the table half filled, because the loops cannot stand inside the chain of calls that
// completes it in `kMembers`.
ClassTable<C> listEvents() {
    auto table = defineClass<C, ZGameClip>(C::kQualifiedName);
    const Field events[] = {{"EVENT_BORDER_TOUCH", C::EVENT_BORDER_TOUCH},
                            {"EVENT_POWER_LISTENER", C::EVENT_POWER_LISTENER},
                            {"EVENT_SKILL_START", C::EVENT_SKILL_START},
                            {"EVENT_SKILL_END", C::EVENT_SKILL_END},
                            {"EVENT_SPRITE_MOVE_LISTENER", C::EVENT_SPRITE_MOVE_LISTENER},
                            {"EVENT_ADDPROP_LISTENER", C::EVENT_ADDPROP_LISTENER},
                            {"EVENT_DIE", C::EVENT_DIE},
                            {"EVENT_MODIFY_HP", C::EVENT_MODIFY_HP},
                            {"EVENT_TURN_DIRECTION", C::EVENT_TURN_DIRECTION},
                            {"EVENT_UNDER_ATTACK", C::EVENT_UNDER_ATTACK}};
    for (const auto& [name, type] : events) table.constant(name, type);
    // The others are called what they are.
    for (const Key type :
         {C::EVENT_SPRITE_FLY_MODIFY, C::EVENT_FALL_DIE,         C::EVENT_PLAY_ACT_FIN,
          C::EVENT_CD_MODIFY,         C::EVENT_SHOUFU_START,     C::EVENT_SKILLICO_ENABLE_MODIFY,
          C::EVENT_WORLD_AREA_IN,     C::EVENT_WORLD_AREA_OUT,   C::EVENT_JUMP_LINE,
          C::EVENT_JUMPLINE_END,      C::EVENT_TURN_GAME_SPRITE, C::EVENT_MODIFY_BATI,
          C::EVENT_BATI_DISABLE,      C::EVENT_BATI_ENABLE,      C::EVENT_TOUCH_FLOOR,
          C::EVENT_ALLOW_LABEL_PLAY,  C::EVENT_ATTACK,           C::EVENT_ATTACK_NUM,
          C::EVENT_UNDER_ATTACK_NUM,  C::EVENT_CANCEL_COMBO,     C::EVENT_ATTACK_WORLD,
          C::EVENT_MODIFY_GROUP}) {
        // The text serves as name and value at once, so changing the text of one of these events
        // also renames its constant.
        table.constant(type, type);
    }
    return table;
}

const auto kMembers = listEvents()
                          .factory(makeActor)
                          .constant("className", C::kClassName)
                          .constant("HIT_MIN_TIME", C::HIT_MIN_TIME)
                          .method("getPowerLen", jumpLengthValue)
                          .method("addEventListener2", &C::addEventListener2)
                          .method("removeEventListener2", &C::removeEventListener2)
                          .method("addHiddenDisplay", &C::addHiddenDisplay)
                          .method("removeHiddenDisplay", &C::removeHiddenDisplay)
                          .property("job", &C::job)
                          .property("jobName", &C::jobName)
                          .method("getAi", &C::getAi)
                          .property("isMainFollow", &C::isMainFollow)
                          .method("isInCamera", &C::isInCamera)
                          .property("isCheckBorder", &C::isCheckBorder, &C::setIsCheckBorder)
                          .staticField("isDebugArea", &C::isDebugArea)
                          .property("ai", [](C& actor) { return actor.ai; })
                          .field("fightParams", &C::fightParams)
                          .field("isActive", &C::isActive)
                          .field("autoActiveLen", &C::autoActiveLen)
                          .field("isNoPerson", &C::isNoPerson)
                          .field("isContralStart", &C::isContralStart)
                          .field("keyX", &C::keyX)
                          .field("keyY", &C::keyY)
                          .field("keyA", &C::keyA)
                          .field("keyB", &C::keyB)
                          .field("keyC", &C::keyC)
                          .field("keyD", &C::keyD)
                          .field("key_X", &C::key_X)
                          .field("key_Y", &C::key_Y)
                          .field("key_Z", &C::key_Z)
                          .field("key_U", &C::key_U)
                          .field("key_I", &C::key_I)
                          .field("key_O", &C::key_O);

}  // namespace

struct ZGameSprite::Core : ActorFacet {
    using ActorFacet::ActorFacet;

    void setStartValues();
    void listenToClip();
    /// Has an event's datum, and not the event, handed to an operation of the actor.
    template <auto Operation, class Datum = Value>
    void pass(const Value& /*event*/, const Datum& datum) {
        (actor.*Operation)(datum);
    }
    // `pass` cannot serve here: a call through a member pointer gets no default arguments, and
    // `mcNameHandle` has a second parameter.
    void namedChildHandle(const Value& /*event*/, const Ref<DisplayObject>& child) {
        actor.mcNameHandle(child);
    }
    void aroundSoundHandle(const Event& event) { actor.addAroundSound(event.data["arr"]); }
    void firstStageHandle();
    void hideDisplays();
    std::string findJob() const;

    // Group names without duplicates. `hideDisplays` stays subscribed until the last of them is
    // removed.
    std::vector<std::string> hiddenDisplayV;
    MaybeText job;
    MaybeText jobName;
};

void ZGameSprite::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                            bool isInSkeleton, double set_libScale, const Value& initObj) {
    ZGameClip::construct(libObj, mcName,
                         ClipOptions{.scale = scale,
                                     .delayInit = delayInit,
                                     .isInSkeleton = isInSkeleton,
                                     .set_libScale = set_libScale,
                                     .initObj = initObj});
    core_->setStartValues();
    // A script of the first frame may have disposed it.
    if (isDispose()) return;

    // Subscribed only now, so what the clip raised while it was being constructed has not reached
    // these handlers.
    core_->listenToClip();
    zml = make<ZMoveLogic>(Ref(this));
    cfy = make<CheckFloorY>(Ref(this));
    // Starts equal to the facing, which the first frame may have changed, so that no turn is left
    // pending.
    delayDirection = gameDirection_;
    if (zcs()) init();
}

// These come after the first frame and `init`, and so replace what an init record or a script has set.
void ZGameSprite::Core::setStartValues() {
    actor.cn = kClassName;
    actor.setIsInEffectMC(false);

    actor.hp = actor.maxHP = 100;
    actor.hitColor = 0xFFFFFF;
    actor.critHitColor = 0xFFFF66;
    actor.randHitNoRighdBody = 0;
    actor.defaultHitEffect = "刀打击效果";
    actor.skillObj = Value::record();
    actor.isCheckSkillIco_ = true;
    actor.bufferTimeScale_ = 1;

    actor.cameraPX = actor.cameraPY = 0;
    actor.isFollowCamera = true;
    actor.isCameraFollow = false;

    actor.line_ = 1;
    actor.groundY_ = actor.jumpY_ = actor.parentAddJumpYNum = 0;
    actor.walkScale_ = 1;
    // Both thresholds are turned into screen pixels once: at a `powerScale` of 0.5 they become 50
    // and 10. A later change of the scale does not reach these copies.
    actor.minJumpY = kAirborneHeight * Util::powerScale;
    actor.minJumpY2 = kLeastAirborneHeight * Util::powerScale;
    actor.isCheckWorldBorder = false;
    // Written straight to the field, because `setIsCheckBorder` ignores a request to switch on
    // while untouchability is forced.
    actor.isCheckBorder_ = actor.inLogicCheckBorder = true;

    actor.defaultDieLabel = "死亡";
    actor.d_label = "空中";
    actor.f_label_.clear();
    // Unlike the values above, a label that is already set survives; the default only fills a gap.
    if (actor.firstActLabel.empty()) actor.firstActLabel = "攻击";
}

// The member pointers still dispatch virtually, so a subclass that overrides `moveHandle` or
// `frameComplete` gets the event without subscribing itself. The second argument of `pass` is the
// type in which the operation takes its datum.
void ZGameSprite::Core::listenToClip() {
    const std::pair<Key, Function> listeners[] = {
        {EVENT_MOVE, bind(&Core::pass<&C::moveHandle>)},
        {EVENT_FRAME_COMPLETE, bind(&Core::pass<&C::frameComplete, std::string>)},
        {EVENT_MC_NAME, bind(&Core::namedChildHandle)},
        {EVENT_AREA, actor.bind(&C::firstAreaHandle)},
        {EVENT_ENTER_FRAME, actor.bind(&C::enterFrameHandle)},
        {EVENT_ADD_EFFECT_FLOOR, bind(&Core::pass<&C::addEffectFloorFun, Ref<DisplayObject>>)},
        {EVENT_MC_PROP, bind(&Core::pass<&C::propHandle>)},
        {EVENT_ADD_AROUND_SOUND, bind(&Core::aroundSoundHandle)},
        {EVENT_EFFECT_AREA, bind(&Core::pass<&C::effectClipAreaHandle, Ref<ZClip>>)},
        {EVENT_KILL_EFFECT, bind(&Core::pass<&C::killEffectHandle>)},
        {EVENT_PROP_KEEP, bind(&Core::pass<&C::propKeepHandle>)},
        {EVENT_GOTOENDLABEL, actor.bind(&C::gotoEndLabelHandle)},
        {EVENT_UNDER_ATTACK, bind(&Core::pass<&C::underAttackHandle>)},
        {EVENT_ADDED_TO_STAGE, bind(&Core::firstStageHandle)}};
    for (const auto& [type, listener] : listeners) actor.addEventListener(type, listener);
}

void ZGameSprite::Core::firstStageHandle() {
    // Works once only. The step is bound anew here, and is found because bound steps have
    // identity.
    actor.removeEventListener(EVENT_ADDED_TO_STAGE, bind(&Core::firstStageHandle));
    // An x of 0 counts as not yet placed. With a `halfX` of 40 the actor moves to 40, so its body
    // spans 0 to 80 instead of being cut by the left edge.
    if (actor.x() == 0) actor.moveToX(actor.halfX);
    if (actor.followTipD_) actor.setFollowTipD(actor.followTipD_);
}

void ZGameSprite::disposeCore() {
    // Disposed before the reference is dropped, so the AI can end its own work. Clearing the
    // records below unsubscribes nothing.
    if (ai) ai->dispose();
    ai = nullptr;
    listenerCatch.clear();
}

// Recorded listeners.

void ZGameSprite::addEventListener2(Key type, const Function& listener) {
    const RecordedListener record{Text::of(type), listener};
    // One record for each pair of type and listener, so a repeated call does not make the listener
    // move on twice. The subscription itself is requested either way.
    if (std::ranges::count(listenerCatch, record) == 0) listenerCatch.push_back(record);
    addEventListener(type, listener);
}

void ZGameSprite::removeEventListener2(Key type, const Function& listener) {
    removeEventListener(type, listener);
    // Matches by equality of type and listener, so the caller must pass a function with the same
    // identity as the one it added.
    std::erase(listenerCatch, RecordedListener{Text::of(type), listener});
}

// Hidden displays.

void ZGameSprite::addHiddenDisplay(std::string_view groupName) {
    auto& hidden = core_->hiddenDisplayV;
    if (std::ranges::count(hidden, groupName) == 0) hidden.emplace_back(groupName);
    addEventListener(EVENT_ENTER_FRAME, core_->bind(&Core::hideDisplays));
}

void ZGameSprite::removeHiddenDisplay(std::string_view groupName) {
    std::erase(core_->hiddenDisplayV, groupName);
    // The groups share one listener, so it may go only with the last name; removing it sooner
    // would stop the hiding for the groups that remain.
    if (core_->hiddenDisplayV.empty())
        removeEventListener(EVENT_ENTER_FRAME, core_->bind(&Core::hideDisplays));
}

// Looks at direct children only, and only ever hides. Removing a group therefore does not bring
// its pictures back by itself.
void ZGameSprite::Core::hideDisplays() {
    for (const auto& child : actor.children()) {
        const auto image = child.as<ZImage>();
        if (!image) continue;

        const Value groupName = actor.getTextureGroupName(image->displayLibName());
        // A picture whose texture belongs to no group is left as it is.
        if (groupName.isPresent() && std::ranges::count(hiddenDisplayV, groupName.str()) > 0)
            image->setVisible(false);
    }
}

// Identity.

std::string ZGameSprite::Core::findJob() const {
    // The sources are tried in order: the fight data's own `job`, the row of its `model`, the row
    // of its `gid`, and last the default.
    const Value data = actor.fightData_;
    if (data.opt("job").isPresent()) return data["job"].str();

    Value row;
    if (data.opt("model").isPresent())
        row = RoleInfo::getInstance()->getGidDataFramoModel(data["model"].str());
    // Asked only when the model gave no row. A model row that lacks a `job` ends the search, and
    // the answer is then "1" even if a `gid` is present.
    if (row.isAbsent() && data.opt("gid").isPresent())
        row = RoleInfo::getInstance()->getMosterData(data["gid"].str());
    return row.opt("job").textOr(kDefaultJob);
}

const std::string& ZGameSprite::job() const {
    // The first read decides for good. Read before any fight data is set, it keeps the default
    // "1", and later data does not change it; so set the data first.
    if (!core_->job) core_->job = core_->findJob();
    return *core_->job;
}

const std::string& ZGameSprite::jobName() const {
    // Goes through `job()`, and so fixes the job as well if nobody has read it yet.
    if (!core_->jobName) core_->jobName = Util::getJobName(job());
    return *core_->jobName;
}

Ref<ZAI> ZGameSprite::getAi() {
    // The test for disposal matters because `disposeCore` empties the slot: without it a late
    // caller would give a dead actor a new AI. Reading `ai` directly creates nothing.
    if (!ai && isFighter() && !isDispose()) ai = make<ZAI>(Ref(this));
    return ai;
}

bool ZGameSprite::isMainFollow() const {
    const auto scene = placedWorld();
    // The cast is needed only because this query is const and the world's takes a mutable actor.
    return scene && scene->getIsMainFollow(const_cast<ZGameSprite*>(this));
}

bool ZGameSprite::isInCamera() const {
    const auto scene = world();
    // True as soon as the body overlaps the view, edges included. With the camera from 0 to 800
    // and a `halfX` of 40, an x of -40 still counts and -41 does not.
    return scene && parent() && x() + halfX >= scene->getCameraLeft() &&
           x() - halfX <= scene->getCameraRight();
}

void ZGameSprite::setIsCheckBorder(bool isCheck) {
    // Switching off always works, but switching on is ignored while untouchability is forced.
    // Callers such as `Longzi::release` cannot rely on the flag being true afterwards.
    if (!isCheck || !forceNoUnderAttack_) isCheckBorder_ = isCheck;
}

// Simulates the jump step by step without moving the actor. From the floor, px 5, py -10 and
// gravity 4 give the heights -10, -16, -18, -16, -10 and 0: six steps and a length of 30.
ZGameSprite::JumpLength ZGameSprite::getPowerLen(double px, double py, double gravity) const {
    JumpLength jump;
    // Heights above the floor are negative. A positive `jumpY` is taken as 0, so the count starts
    // no lower than the floor.
    double height = std::min(jumpY_, 0.0);
    bool canLand = true;
    // The test comes after the step, since a jump from the floor starts at height 0 and would
    // otherwise end before it began.
    do {
        height += py;
        py += gravity;
        jump.len_num += px;
        ++jump.num;
        // Keeps the loop finite. Without gravity and with py at -10 the actor would rise for ever,
        // so the count ends after one step and gives what it has; a height that is NaN or infinite
        // ends it too.
        canLand = std::isfinite(height) && (gravity > 0 || py > 0);
    } while (height < 0 && canLand);
    return jump;
}

}  // namespace quorin
