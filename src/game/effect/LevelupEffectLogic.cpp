/*
 * Plays the level-up show in two steps: showLevelup gathers requests behind a short timer, then
 * show takes over the camera and starts the two clips. A request made before the library is in
 * memory is kept in isShowLevelUP and repeated by libraryArrived. The end of the upper clip leads
 * to clipEnded, which undoes what show changed. Between those two, followCameraArr holds the
 * world's own follow list, and a world disposed in the meantime makes worldGone drop it.
 */
#include "game/effect/LevelupEffectLogic.h"

#include "game/actor/ZGameSprite.h"
#include "game/camera/CameraLogic.h"
#include "game/debug/DebugUDP.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "platform/time/AnimationClock.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = LevelupEffectLogic;

constexpr Key kDebugCommand = "升级特效测试";
constexpr std::string_view kDebugDescription = "人物升级特效测试";
constexpr std::string_view kLevelUpClip = "升级";
constexpr std::string_view kBaseClip = "升级底座";
/// Level-ups that come this close together give one show.
constexpr double kGatherMs = 30;
constexpr double kZoom = 1.5;
constexpr double kFollowSpeed = 0.5;
constexpr double kFollowTween = 0.5;

const auto kMembers = defineClass<C, Object>("game.effect.LevelupEffectLogic")
                          .staticFunction("getInstance", [] { return LevelupEffectLogic::getInstance(); })
                          .method("start", &C::start)
                          .method("showLevelup", &C::showLevelup)
                          .method("dispose", &C::dispose)
                          .field("isShowLevelUP", &C::isShowLevelUP)
                          .field("followCameraArr", &C::followCameraArr);

bool isFightStage() {
    return Util::uiType == "4" || Util::uiType == "5";
}

/// A clip of the effect library, sized for the screen.
Ref<ZClip> effectClip(const Value& lib, std::string_view name) {
    return make<ZClip>(lib, name, ClipOptions{.set_libScale = kNaN});
}

}  // namespace

Ref<LevelupEffectLogic> LevelupEffectLogic::instance;

Ref<LevelupEffectLogic> LevelupEffectLogic::getInstance() {
    return Util::managedInstance(instance);
}

void LevelupEffectLogic::construct() {
    // The command's function holds a counted reference, so this object lives at least as long as
    // that function does.
    const Ref<LevelupEffectLogic> self(this);
    DebugUDP::addCommend(kDebugCommand, Function([self] { self->showLevelup(); }), kDebugDescription);
}

void LevelupEffectLogic::start() {
    load();
}

void LevelupEffectLogic::load() {
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kLibrary, kFolder, bind(&C::libraryArrived));
    assets->loadStart();
}

void LevelupEffectLogic::libraryArrived(const Value& lib) {
    // The load can outlive this object, and a late library must not be stored in it.
    if (isDisposed()) return;
    libObj = lib;
    // Without the presence check a failed load would loop: showLevelup would find no library and
    // load again.
    if (isShowLevelUP && lib.isPresent()) showLevelup();
}

void LevelupEffectLogic::showLevelup() {
    // Set before the library check, because libraryArrived reads it to know that a show is
    // waiting.
    isShowLevelUP = true;
    if (libObj.isAbsent()) {
        load();
        return;
    }
    isShowLevelUP = false;
    if (!ZWorld::instance) return;
    // Each request restarts the wait. Requests at 0, 20 and 40 ms give one show at about 70 ms,
    // not at 30.
    if (setTimeoutID != 0) ZSetTimeout::clearTimeout(setTimeoutID);
    setTimeoutID = ZSetTimeout::setTimeout(bind(&C::show), kGatherMs);
}

void LevelupEffectLogic::show() {
    // The timer has fired, so its id is spent; 0 tells showLevelup and dispose that there is
    // nothing to cancel.
    setTimeoutID = 0;
    const auto world = ZWorld::instance;
    const auto role = RoleInfo::instance;
    const auto user = role ? role->user() : nullptr;
    if (!world || !user) return;

    // While a list is held it is not taken again, so a show that starts during another cannot
    // overwrite the world's own list, nor add the listener twice.
    if (followCameraArr.isAbsent()) {
        followCameraArr = world->removeAllFollowCameraDisplay();
        // Another world's actors are no list to give back.
        world->addEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldGone));
    }
    user->follow(kFollowSpeed, kFollowTween, true);
    user->cameraScale(kZoom, 0.1, 0.3);
    if (isFightStage()) {
        Util::pauseAll(true);
        Util::setIsPauseing(false);
    }
    if (world->cl) AnimationClock::add(world->cl);

    const auto levelUp = effectClip(libObj, kLevelUpClip);
    // Smaller y is higher up: with y 400, jumpY -50 and waitHeight 120 the clip sits at 230, over
    // the head even in a jump.
    levelUp->setPosition(user->x(), user->y() + user->jumpY() - user->waitHeight());
    levelUp->addEventListener(ZClip::EVENT_FRAME_COMPLETE, bind(&C::clipEnded));
    levelUp->play();
    if (const auto top = world->getTopSp()) top->addChild(levelUp);

    const auto base = effectClip(libObj, kBaseClip);
    base->setPosition(user->x(), user->y() + user->jumpY());
    base->setBlendMode(BlendMode::ADD);
    // Nothing listens for this clip's end, so it has to dispose itself.
    base->completeDispose = true;
    base->play();
    if (const auto layer = user->parent()) layer->addChild(base);
}

void LevelupEffectLogic::clipEnded(const Event& event) {
    // Comes before the world check, so the clip goes even when no world is left.
    if (const auto clip = event.currentTarget) clip->dispose();
    const auto world = ZWorld::instance;
    if (!world) return;
    if (isFightStage()) {
        // Mirrors show in reverse order: there the pause comes first and the flag second.
        Util::setIsPauseing(true);
        Util::pauseAll(false);
    }
    world->backCamerScale();
    world->removeEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldGone));
    // The exchange empties the field, so the next show takes the list afresh.
    world->setAllFollowCameraDisplay(std::exchange(followCameraArr, nullptr));
    const auto role = RoleInfo::instance;
    if (const auto user = role ? role->user() : nullptr) user->follow();
}

void LevelupEffectLogic::worldGone(const Event& event) {
    // The world comes from the event, so the listener leaves the world that sent it, whatever
    // ZWorld::instance holds by then.
    if (const auto world = event.currentTarget)
        world->removeEventListener(ZWorld::EVENT_DISPOSE, bind(&C::worldGone));
    followCameraArr = nullptr;
}

void LevelupEffectLogic::dispose() {
    // A show still waiting must not fire on a disposed object.
    if (setTimeoutID != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(std::exchange(setTimeoutID, 0));
    Util::releaseInstance(instance, this);
    Object::dispose();
}

}  // namespace quorin
