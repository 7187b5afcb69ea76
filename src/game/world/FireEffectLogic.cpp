/*
 * Burns a chain of flame clips at an actor's place while isStart is set. start makes the first
 * flame; each flame, on reaching kNextFlameFrame, makes the next through frameHandle, and is
 * disposed when its clip completes. stop only clears the flag, so flames already lit burn out on
 * their own.
 */
#include "game/world/FireEffectLogic.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "movie/clip/ZClip.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

using C = FireEffectLogic;

constexpr std::string_view kEffectLibrary = "effect";
constexpr std::string_view kFlameClip = "特效火";
/// A restart sooner than this after the last one makes no new flame.
constexpr double kRestartGapMs = 300;
/// The frame, counted from 0, at which a flame starts the next one.
constexpr int kNextFlameFrame = 2;
constexpr uint32_t kFlameTint = 3368601;

const auto kMembers = defineClass<C, Object>("game.FireEffectLogic")
                          .method("start", &C::start)
                          .method("stop", &C::stop)
                          .property("timeScale", &C::timeScale, &C::setTimeScale)
                          .field("isStart", &C::isStart)
                          .field("stopTime", &C::stopTime)
                          .field("currFire", &C::currFire)
                          .field("effectLib", &C::effectLib);

}  // namespace

void FireEffectLogic::construct(const Ref<ZGameSprite>& actor, double timeScale) {
    zgs_ = actor.get();
    timeScale_ = timeScale;
    if (ZAssetManager::instance) effectLib = ZAssetManager::instance->getLibObj(kEffectLibrary);
}

void FireEffectLogic::start() {
    isStart = true;
    const double now = Clock::now();
    // stopTime holds the last stop or the last start that got past this test. A stop at 1000 and a
    // start at 1200 leave a gap of 200, so only isStart is set again, and a flame that has not yet
    // reached kNextFlameFrame carries on the chain.
    if (now - stopTime <= kRestartGapMs) return;
    stopTime = now;
    makeFire();
}

void FireEffectLogic::stop() {
    if (!isStart) return;
    stopTime = Clock::now();
    isStart = false;
}

void FireEffectLogic::setTimeScale(double scale) {
    timeScale_ = scale;
    // Only the newest flame changes speed; earlier ones keep theirs, and later ones take
    // timeScale_.
    if (currFire && !currFire->isDispose()) currFire->setTimeScale(scale);
}

void FireEffectLogic::makeFire() {
    if (!zgs_ || zgs_->isDispose() || effectLib.isAbsent() || !ZAssetManager::instance) return;
    const auto holder = zgs_->parent();
    if (!holder || ZAssetManager::instance->getMCObject(effectLib, kFlameClip).isAbsent()) return;

    const auto flame = make<ZClip>(effectLib, kFlameClip);
    // The size comes from scaleX and the side from gameDirection, so a negative scaleX does not
    // itself flip the flame.
    flame->setScaleX(std::abs(zgs_->scaleX()) * zgs_->gameDirection());
    flame->setScaleY(zgs_->scaleY());
    flame->setBlendMode(Util::getBlendMode("add"));
    flame->setColor(kFlameTint);
    flame->setPosition(zgs_->x(), zgs_->y());
    flame->setTimeScale(timeScale_);
    flame->setTouchable(false);
    flame->addEventListener(ZClip::EVENT_ENTER_FRAME, Function(this, &FireEffectLogic::frameHandle));
    flame->addEventListener(ZClip::EVENT_FRAME_COMPLETE, Function(this, &FireEffectLogic::completeHandle));
    flame->play();
    // Directly above the actor; the flame stays where it was lit and does not follow the actor.
    holder->addChildAt(flame, holder->getChildIndex(Ref<DisplayObject>(zgs_)) + 1);
    currFire = flame;
}

void FireEffectLogic::frameHandle(const Event& event) {
    const auto flame = event.currentTarget.as<ZClip>();
    if (!flame || flame->currentFrame() != kNextFlameFrame) return;
    // Removed at first use, so that a flame starts at most one successor.
    flame->removeEventListener(ZClip::EVENT_ENTER_FRAME, Function(this, &FireEffectLogic::frameHandle));
    if (isStart) makeFire();
}

void FireEffectLogic::completeHandle(const Event& event) {
    const auto flame = event.currentTarget.as<ZClip>();
    if (!flame) return;
    // A successor may have taken currFire by now, and must not be cleared.
    if (flame == currFire) currFire = nullptr;
    flame->dispose();
}

void FireEffectLogic::dispose() {
    isStart = false;
    // Without an actor makeFire returns at once, so nothing can lengthen the chain any more.
    zgs_ = nullptr;
    currFire = nullptr;
    effectLib = nullptr;
    Object::dispose();
}

}  // namespace quorin
