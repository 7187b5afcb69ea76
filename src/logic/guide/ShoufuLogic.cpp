/*
 * Plays a capture as a chain of callbacks over static state. show checks and freezes the actor,
 * then queues it behind the running zg or starts it; the brightening leads to the fade, the fade
 * to shoufuFin and that to closeHandle, which unpauses the world and either schedules the next
 * queued actor or restores the camera and calls the close listeners. show2 shares the camera hold,
 * the brightening and the ending, and adds a ball driven by a timer and the hero's label changes.
 * Since zg may change between steps, the tween callbacks compare their actor with it before going
 * on.
 */
#include "logic/guide/ShoufuLogic.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/camera/CameraLogic.h"
#include "game/reward/ShowSpriteEffect.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "movie/particle/ZParticle.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/gpu/filters/Filter.h"
#include "platform/time/AnimationClock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ShoufuLogic;

constexpr std::string_view kDefaultQuality = "1";
constexpr double kFollowSpeed = 0.5;
constexpr double kFollowTween = 0.5;
constexpr double kZoom = 1.5;
constexpr double kZoomSeconds = 0.1;
constexpr double kZoomMoveSeconds = 0.8;
/// The pause between two captures of a queue, on the game clock.
constexpr double kNextCaptureMs = 100;
constexpr double kOrbScale = 2.5;
constexpr std::string_view kFirstSoulBubble = "???";
constexpr double kBubbleWidth = 400;
constexpr double kBubbleMs = 3000;

/// The arena's capture.
constexpr double kArenaBrightenSeconds = 0.5;
constexpr double kArenaFadeSeconds = 1;
constexpr std::string_view kBallName = "发光水晶球";
constexpr double kBallWaitMs = 3000;
constexpr double kBallFlightSeconds = 1;
/// The ball ends this far below the hero's feet, in design units.
constexpr double kBallDrop = 200;
constexpr double kSuccessTipMs = 3000;
constexpr std::string_view kTauntLabel = "挑衅";
constexpr std::string_view kTauntLoopLabel = "挑衅循环";

// The initializer does the registration as the program starts; kMembers itself is not read again.
// The fields are bound by address, so a write by name reaches the same state that the code below
// uses.
const auto kMembers = defineClass<C, Object>("logic.guide.ShoufuLogic")
                          .staticFunction("show", [](const Ref<ZGameSprite>& zg, bool isShowCatch,
                                                     int num) { return C::show(zg, isShowCatch, num); })
                          .staticFunction("show2", &C::show2)
                          .staticFunction("init", &C::init)
                          .staticFunction("addCloseListener", &C::addCloseListener)
                          .staticFunction("removeCloseListener", &C::removeCloseListener)
                          .staticField("zg", &C::zg)
                          .staticField("isShowing", &C::isShowing)
                          .staticField("showType", &C::showType)
                          .staticField("disposeTo", &C::disposeTo)
                          .staticField("followCameraArr", &C::followCameraArr)
                          .staticField("soul", &C::soul)
                          .staticField("zp", &C::zp);

/// The brightening and the fading each take this long, by the monster's quality.
double secondsOfQuality(std::string_view quality) {
    // Quality "4" gives 0.8 s, so brightening and fading take 1.6 s together; a quality outside
    // the table gets 0.3 s, like "1".
    static constexpr std::pair<std::string_view, double> kSeconds[] = {
        {"1", 0.3}, {"2", 0.4}, {"3", 0.6}, {"4", 0.8}, {"5", 1}};
    for (const auto& [key, seconds] : kSeconds) {
        if (key == quality) return seconds;
    }
    return 0.3;
}

std::string qualityOf(const Value& row) {
    // A missing quality counts as "1", so the duration table and the colour lookup still have a
    // key to work with.
    const Value quality = row.opt("quality");
    return given(quality) ? quality.toText() : std::string(kDefaultQuality);
}

/// "0x" and the quality's colour, as the particles read colours.
std::string qualityColorText(std::string_view quality) {
    return "0x" + Util::getQualityColor(quality);
}

/// The design values of the burst of light that rises from a captured monster.
Value captureParticleRecord() {
    // Built anew for each call, because burst writes the colour, the position and the blending of
    // one capture into it.
    return Value::record({{"num", 100},
                          {"textures", "光点"},
                          {"fps", 30},
                          {"loop", false},
                          {"finDispose", true},
                          {"xnmin", 0},
                          {"xnmax", 10},
                          {"xrnum", true},
                          {"ynmin", 0},
                          {"ynmax", 10},
                          {"yrnum", false},
                          {"xmin", 0},
                          {"xmax", 150},
                          {"xrand", true},
                          {"ymin", 0},
                          {"ymax", -200},
                          {"yrand", false},
                          {"fmin", 0.5},
                          {"fmax", 0.99},
                          {"gmin", 1},
                          {"gmax", 3},
                          {"lmin", 500},
                          {"lmax", 2000},
                          {"initAl", 1},
                          {"endAl", 0},
                          {"smin", 0.5},
                          {"smax", 1},
                          {"rmin", 0},
                          {"rmax", 2 * std::numbers::pi},
                          {"rminadd", 0},
                          {"rmaxadd", std::numbers::pi / 2},
                          {"minf", 0},
                          {"maxf", 0},
                          {"odf", 0},
                          {"isLight", true},
                          {"lightScale", 3},
                          {"moveType", "默认"},
                          {"mindelay", 0},
                          {"maxdelay", 0},
                          {"sound", ""},
                          {"bind", false},
                          {"checkFloor", false}});
}

/// A world that can still be used.
Ref<ZWorld> liveWorld() {
    const Ref<ZWorld> world = ZWorld::instance;
    return world && !world->isDispose ? world : nullptr;
}

Ref<ZGameSprite> hero() {
    // Null without a RoleInfo as well as without a hero, so callers need only one test.
    return RoleInfo::instance ? RoleInfo::instance->user() : nullptr;
}

/// The soul id of the fight data, from its own `gid` or from its model.
MaybeText soulIdOf(const Value& data) {
    if (given(data.opt("gid"))) return data["gid"].toText();
    return RoleInfo::getInstance()->getGidFromModel(data.opt("model").str());
}

}  // namespace

// The capture of a soul drop.

bool ShoufuLogic::show(const Ref<ZGameSprite>& actor, bool isShowCatch, int num) {
    // Only the set-up is covered here. shoufuFin runs later, from a tween or a disposal, and has a
    // guard of its own.
    try {
        return start(actor, isShowCatch, num);
    } catch (const std::exception& error) {
        Log::debug(std::string("ShoufuLogicErr:") + error.what(), Log::ERROR);
        Util::saveSDK("程序异常", Value::record({{"ShoufuLogicErr", error.what()}}));
        abandon(actor, isShowCatch);
        return false;
    }
}

bool ShoufuLogic::start(const Ref<ZGameSprite>& actor, bool isShowCatch, int num) {
    const Ref<ZWorld> world = liveWorld();
    const Value data = actor ? actor->fightData() : Value();
    // gid stays absent without an actor or without fight data, so the test of gid below also
    // covers a null actor before isDispose is called on it.
    const MaybeText gid = data.isRecord() ? soulIdOf(data) : MaybeText();
    // A queued actor that went meanwhile is refused as well.
    if (!world || !gid || actor->isDispose()) {
        // A refused actor from the queue must still end its turn: closeHandle(nullptr) goes on to
        // the next one waiting or, with none left, restores the camera. While another capture runs
        // nothing is done, as that one's end will move the queue on.
        if (isShowCatch && !zg) closeHandle(nullptr);
        return false;
    }
    // A repeated call for the running actor succeeds without freezing it again or restarting its
    // tweens.
    if (actor == zg) return true;

    const Value row = RoleInfo::getInstance()->getMosterData(*gid);
    const std::string quality = qualityOf(row);
    // Done before the queue test, so an actor that has to wait stands still too and its disposal
    // is heard.
    freeze(*actor);
    if (zg) {
        if (std::ranges::find(showCatch, actor) == showCatch.end()) showCatch.push_back(actor);
        return true;
    }

    // takeStage sets zg, which makes later calls queue and which the tween callbacks check, so it
    // has to come before brighten.
    const Ref<Sprite> container = takeStage(actor);
    holdCamera(actor);
    isShowing = true;
    const double seconds = secondsOfQuality(quality);
    brighten(actor, seconds, seconds);
    // Without a hero there is nobody for the orbs to fly to; the burning and fading still run and
    // end the capture.
    if (hero()) sendFragments(actor, container, row, quality, num);
    return true;
}

void ShoufuLogic::freeze(ZGameSprite& actor) {
    actor.cancelAll();
    // Through this listener an early disposal ends the running capture or takes a waiting actor
    // off the queue.
    actor.addEventListener(ZClip::EVENT_MC_DISPOSE, Function(&C::disposeHandle));
    actor.delayHitPlay.clear();
    actor.isNoEnd = false;
    actor.onHitHostTime = kNaN;
    actor.setHitStop(false);
    actor.stop();
}

/// Into the scene light, or the top layer of a scene without one; the actor becomes the one under capture.
Ref<Sprite> ShoufuLogic::takeStage(const Ref<ZGameSprite>& actor) {
    // start has already found a live world, so the pointer is used unchecked here; holdCamera
    // relies on the same check in its callers.
    const Ref<ZWorld> world = liveWorld();
    Ref<Sprite> container = world->getLightDisplayObjectContainer();
    if (!container) container = actor->getTopParent();
    if (container) container->addChild(actor);
    zg = actor;
    // The roaming boss of the day keeps its soul mark through this.
    actor->dispatchEventWith(ZGameSprite::EVENT_SHOUFU_START);
    return container;
}

void ShoufuLogic::holdCamera(const Ref<ZGameSprite>& actor) {
    const Ref<ZWorld> world = liveWorld();
    // Saved once per run. closeHandle leaves the records in place between queued captures, and
    // saving again would replace the original ones with the follow set up just below for a
    // captured actor.
    if (followCameraArr.isAbsent()) followCameraArr = world->removeAllFollowCameraDisplay();
    actor->follow(kFollowSpeed, kFollowTween, true);
    actor->cameraScale(kZoom, kZoomSeconds, kZoomMoveSeconds);
    // closeHandle releases the pause under the same owner, so the two calls must keep using one
    // key.
    Util::pauseAll(true, kPauseOwner);
    // The camera goes on moving in the frozen world.
    if (world->cl) AnimationClock::add(world->cl);
}

/// Burns white over `seconds`, fades away over `fadeSeconds`, and ends the capture. The tweens join the
/// clock after the pause, so they run.
void ShoufuLogic::brighten(const Ref<ZGameSprite>& actor, double seconds, double fadeSeconds) {
    // A tween left from an earlier capture would go on changing its own actor, and t would no
    // longer reach it once reassigned.
    Tween::cancel(t);
    // Each step sets a new filter on the actor before the previous one is disposed, so the actor
    // isn't left with a disposed filter.
    const auto lighten = [actor](double brightness) {
        const auto next = make<ColorMatrixFilter>();
        next->adjustBrightness(brightness);
        actor->setFilter(next);
        if (const auto old = std::exchange(filter_, next)) old->dispose();
    };
    // Puts the filter in place at brightness 0 without waiting for the tween's first step.
    lighten(0);
    // By the time the brightening completes, the capture may have been ended or replaced; the fade
    // starts only if this actor is still zg, and its own completion asks the same again.
    const auto fade = [actor, fadeSeconds] {
        if (zg != actor) return;
        t = Tween::to(actor, fadeSeconds, {{"alpha", 0}}, {.onComplete = Function([actor] {
                                                               if (zg == actor) shoufuFin(actor);
                                                           })});
    };
    t = Tween::number(0, 1, seconds, lighten, {.onComplete = Function(fade)});
}

void ShoufuLogic::sendFragments(const Ref<ZGameSprite>& actor, const Ref<Sprite>& container, const Value& row,
                                std::string_view quality, int num) {
    const Ref<ZGameSprite> user = hero();
    // The effect takes the colour as an integer, so the "0x" text is parsed here, while burst
    // hands the text on as it is.
    const uint32_t color = toUint(toNumber(qualityColorText(quality)));
    // The orbs start half the actor's height above its y: with y 500 and height 120 they leave
    // from 440.
    const Point from{actor->x(), actor->y() - actor->height() / 2};
    ShowSpriteEffect::getInstance()->show(container, from, color, user, Function(&C::getSpriteRet), row, num,
                                          kOrbScale);

    burst(actor, quality, liveWorld()->getLightDisplayObjectContainer() != nullptr);
    Util::playSound("吸魂法阵");
    Util::playSound("血肉横飞");
    if (RoleInfo::getInstance()->getSoulNum() == 0)
        user->talkBubble(kFirstSoulBubble, kBubbleWidth, {}, true, 0, kBubbleMs);
}

void ShoufuLogic::burst(const Ref<ZGameSprite>& actor, std::string_view quality, bool isLit) {
    const Ref<ZWorld> world = liveWorld();
    const Value record = captureParticleRecord();
    // Formatting comes first, so it works on the design values alone; the colour and the position
    // are written afterwards and stay as given.
    Util::formatParticleObjNum(record);
    record.set("color", qualityColorText(quality));
    record.set("x", actor->x());
    // Half the unscaled height times the scale: with waitHeight 200 and scaleY 1.5 the burst
    // starts 150 above the actor's y.
    record.set("y", actor->y() - actor->waitHeight() / 2 * actor->scaleY());
    // Without a light container the particles use additive blending in place of the light flag.
    if (!isLit) {
        record.set("isLight", false);
        record.set("blend", "add");
    }
    // zp holds one burst at a time, so the previous one is disposed as the new one takes its
    // place.
    if (const auto old = std::exchange(zp, make<ZParticle>())) old->dispose();
    if (world->mosterSp) world->mosterSp->addChild(zp);
    zp->start(record);
    if (isLit) world->currFlushLight();
}

void ShoufuLogic::getSpriteRet(const Value& row) {
    // This is the row that start looked up, handed through the effect; if it is no record there is
    // no fragment to name.
    if (!row.isRecord()) return;
    Util::showTip(fmt::format("<font color='#ffffff'>获得魂石碎片:</font><font color='#{}'>{}</font>",
                              Util::getQualityColor(qualityOf(row)), row.opt("name").str()));
}

void ShoufuLogic::abandon(const Ref<ZGameSprite>& actor, bool isShowCatch) {
    // Called from show's catch block, so a second error must not escape. If the failed actor had
    // already become zg, its capture is undone; if a queued one failed before that and nothing
    // runs, the queue moves on; otherwise the running capture is left alone.
    guardQuietly([&] {
        if (actor && actor == zg) {
            // Unlike in shoufuFin the actor lives on, so the listener, the tween and the filter
            // are taken off it.
            actor->removeEventListener(ZClip::EVENT_MC_DISPOSE, Function(&C::disposeHandle));
            Tween::cancel(t);
            actor->setFilter(nullptr);
            closeHandle(actor);
        } else if (isShowCatch && !zg) {
            closeHandle(nullptr);
        }
    });
}

// The end of a capture.

void ShoufuLogic::shoufuFin(const Ref<ZGameSprite>& actor) {
    // Reached from the end of the fade or, through disposeHandle, from an early disposal. In the
    // second case a tween may still be running on the actor and has to stop first.
    if (actor && actor == zg) Tween::cancel(t);
    guard("shoufuFinErr:", [&] {
        if (!actor) return;
        // Its own disposal below must not end the capture a second time.
        actor->removeEventListener(ZClip::EVENT_MC_DISPOSE, Function(&C::disposeHandle));
        // An actor captured before it was marked dead still announces its death, once; isDie is
        // set first, so the listeners already see it as dead.
        if (!actor->isDie) {
            actor->isDie = true;
            actor->dispatchEventWith(ZGameSprite::EVENT_DIE);
        }
        // The filter is fetched while the actor still has it and disposed after the actor that
        // used it. Clearing filter_ keeps lighten from disposing it again at the next capture.
        const Ref<Filter> filter = actor->filter();
        actor->dispose();
        if (filter == filter_) filter_ = nullptr;
        if (filter) filter->dispose();
    });
    // Stands after the guard, so an error during the disposal does not leave the world paused.
    closeHandle(actor);
}

void ShoufuLogic::closeHandle(const Ref<ZGameSprite>& actor) {
    Util::setIsPauseing(true);
    Util::pauseAll(false, kPauseOwner);
    // A null actor clears zg whatever it holds; a given one clears it only if it is the current
    // capture.
    if (!actor || zg == actor) zg = nullptr;
    const Ref<ZWorld> world = liveWorld();
    // Without a live world there is no camera to give back; init resets the remaining state.
    if (!world) return;

    isShowing = false;
    world->backCamerScale();
    if (!showCatch.empty()) {
        // Taken off the queue now: should it go in the meantime, its refusal still ends the run.
        const Ref<ZGameSprite> next = showCatch.front();
        showCatch.erase(showCatch.begin());
        nextTimeoutId_ = ZSetTimeout::setTimeout(Function([next] { startNext(next); }), kNextCaptureMs);
        return;
    }
    // Reached only with an empty queue. Emptying the slot lets the next run save afresh: in a run
    // of three captures the first saves the records and the third gives them back.
    world->setAllFollowCameraDisplay(std::exchange(followCameraArr, nullptr));
    if (const auto user = hero()) user->follow();
    callCloseListeners();
}

void ShoufuLogic::startNext(const Ref<ZGameSprite>& next) {
    nextTimeoutId_ = 0;
    // The flag marks a call from the queue, so a refusal still ends the turn. If another capture
    // began during the 100 ms wait, show simply queues this actor again.
    show(next, true);
}

void ShoufuLogic::callCloseListeners() {
    // Newest first; a listener may remove itself, or another, as it is called.
    const auto listeners = closeListenerCatch;
    for (auto fun = listeners.rbegin(); fun != listeners.rend(); ++fun) {
        // The loop walks a copy that still holds listeners removed since it began, so the live
        // list is asked before each call. One added meanwhile is not in the copy and first hears
        // the next end.
        if (std::ranges::find(closeListenerCatch, *fun) == closeListenerCatch.end()) continue;
        guardQuietly([&] { (*fun)(); });
    }
}

void ShoufuLogic::disposeHandle(const Event& event) {
    // Running and waiting actors share this handler, so the event's target decides between ending
    // the capture and shortening the queue.
    const auto actor = event.currentTarget.as<ZGameSprite>();
    if (!actor) return;
    if (actor == zg) {
        shoufuFin(actor);
        return;
    }
    // One that waited its turn has nothing left to capture.
    std::erase(showCatch, actor);
}

// The contract arena's capture.

void ShoufuLogic::show2(const Ref<ZGameSprite>& actor, const Value& arenaSoul) {
    const Ref<ZWorld> world = liveWorld();
    if (!actor || !world) return;
    actor->stop();
    actor->addEventListener(ZClip::EVENT_MC_DISPOSE, Function(&C::disposeHandle));
    zg = actor;
    soul = arenaSoul;
    holdCamera(actor);
    // Brightening and fading last 0.5 s and 1 s, so the actor is gone after about 1.5 s, before
    // the 3 s timer below fires; the ball's flight plays once the capture has closed.
    brighten(actor, kArenaBrightenSeconds, kArenaFadeSeconds);
    // The ball is guarded apart, so an error in it doesn't stop the capture; shouStart copes with
    // a ball that isn't there.
    guard("ShoufuLogicErr:", [&] { raiseBall(actor); });
    markSoul();
    // A timer left from an earlier call is cancelled, so delayFin isn't started by both.
    if (ballTimeoutId_ != 0) ZSetTimeout::clearTimeout(ballTimeoutId_);
    ballTimeoutId_ = ZSetTimeout::setTimeout(Function(&C::delayFin), kBallWaitMs);
}

void ShoufuLogic::raiseBall(const Ref<ZGameSprite>& actor) {
    const auto ball = make<ZGameSprite>("effect", kBallName);
    // No reference to the ball is kept; shouStart and shouEnd find it again by this name.
    ball->name = kBallName;
    liveWorld()->addProp(ball);
    ball->setPosition(actor->x(), actor->y());
    ball->setJumpY(actor->jumpY());
    // The ball is already a prop of the world; this moves it into the actor's own layer. An actor
    // without a parent leaves it where addProp put it.
    if (const auto layer = actor->parent()) layer->addChild(ball);
    ball->setBlendMode(Util::getBlendMode("add"));
    ball->gotoPlayLabel("出现");
}

/// The arena reads this mark on the player's soul record.
void ShoufuLogic::markSoul() {
    const auto role = RoleInfo::getInstance();
    const Value record = role->getSoul(soul.opt("id").str());
    if (!record.isRecord()) return;
    // The status needs a record to be written into, so a missing info is created first; an
    // existing one keeps its other entries.
    if (!record.opt("info").isRecord()) record.set("info", Value::record());
    record["info"].set("status", 1);
    role->saveSoul(record);
}

void ShoufuLogic::delayFin() {
    ballTimeoutId_ = 0;
    const Ref<ZGameSprite> user = hero();
    if (!user) return;
    // The timer calls this once. If the hero isn't taunting by then, each label change calls it
    // again, until one of the two taunt labels is playing; then it stops listening, so that later
    // label changes don't launch the ball again.
    const std::string& label = user->currPlayLabel();
    if (label == kTauntLabel || label == kTauntLoopLabel) {
        user->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, Function(&C::delayFin));
        shouStart();
        return;
    }
    user->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, Function(&C::delayFin));
}

void ShoufuLogic::shouStart() {
    const Ref<ZWorld> world = liveWorld();
    const Ref<ZGameSprite> user = hero();
    if (!world || !user) return;
    const Ref<DisplayObject> ball = world->getChildByGameSpriteName(kBallName);
    if (!ball) return;
    // The drop follows the display scale: with powerScale 0.5 the ball ends 100 below the hero's
    // y.
    Tween::to(ball, kBallFlightSeconds, {{"x", user->x()}, {"y", user->y() + kBallDrop * Util::powerScale}},
              {.onComplete = Function(&C::shouEnd)});
}

void ShoufuLogic::shouEnd() {
    const Ref<ZWorld> world = liveWorld();
    if (!world) return;
    if (const auto ball = Value(world->getChildByGameSpriteName(kBallName)).as<ZGameSprite>())
        ball->gotoPlayLabel("吸入");
    // soul still holds the record given to show2, although the capture itself has closed by now.
    const Value row = RoleInfo::getInstance()->getMosterData(soul.opt("id").str());
    if (!row.isRecord()) return;
    const std::string name = given(row.opt("name")) ? row["name"].str() : row.opt("model").str();
    Util::showTip(fmt::format("<font color='#ccccff'>收服“{}”成功</font>", name), kSuccessTipMs);
}

// Lifecycle and listeners.

void ShoufuLogic::init() {
    showType = 0;
    disposeTo = nullptr;
    isShowing = false;
    // zg is emptied and the listener removed before the disposal, which would otherwise run
    // shoufuFin and closeHandle in the middle of the reset.
    if (const auto actor = std::exchange(zg, nullptr)) {
        guardQuietly([&] {
            actor->removeEventListener(ZClip::EVENT_MC_DISPOSE, Function(&C::disposeHandle));
            actor->dispose();
        });
    }
    if (const auto filter = std::exchange(filter_, nullptr)) guardQuietly([&] { filter->dispose(); });
    followCameraArr = nullptr;
    showCatch.clear();
    Tween::cancel(t);
    // Left running, this timer would try to capture an actor of the old scene in the new one.
    if (nextTimeoutId_ != 0 && ZSetTimeout::instance)
        ZSetTimeout::clearTimeout(std::exchange(nextTimeoutId_, 0));
    if (ballTimeoutId_ != 0 && ZSetTimeout::instance)
        ZSetTimeout::clearTimeout(std::exchange(ballTimeoutId_, 0));
    // delayFin may still be waiting for a taunt; if the hero lives on, the next taunt would resume
    // the old arena's ending.
    if (const auto user = hero())
        user->removeEventListener(ZClip::EVENT_GOTOPLAYLABEL, Function(&C::delayFin));
}

void ShoufuLogic::addCloseListener(const Function& fun) {
    // Null and repeated functions are ignored, so a listener is called once per run however often
    // it was added, and one removal is enough.
    if (!fun || std::ranges::find(closeListenerCatch, fun) != closeListenerCatch.end()) return;
    closeListenerCatch.push_back(fun);
}

void ShoufuLogic::removeCloseListener(const Function& fun) {
    std::erase(closeListenerCatch, fun);
}

}  // namespace quorin
