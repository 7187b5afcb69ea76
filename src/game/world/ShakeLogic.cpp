/*
 * Runs a counted chain of timed pulses that moves the world's layers off their rest position and
 * back. A request adds to the shared counter and starts the chain only when none is running, so
 * overlapping requests lengthen one shake instead of starting a second. Each pulse reads `currY`
 * to tell whether the layers are displaced, moves them the other way and books the next pulse. The
 * request also sets off side effects that run apart from the pulses: script hosts are told, clips
 * tremble and a cave drops dust.
 */
#include "game/world/ShakeLogic.h"

#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "game/world/ZWorldContent.h"
#include "movie/clip/ZClip.h"
#include "movie/script/ExecZScript.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ShakeLogic;

constexpr double kDefaultAmplitude = 5;
constexpr double kStrongFactor = 1.5;
constexpr std::string_view kTrembleLabel = "震颤";
constexpr std::string_view kSettleLabel = "初始化";
constexpr std::string_view kCaveLibrary = "特效_洞穴特效";
constexpr std::string_view kCaveSounds = "墓穴音效";
constexpr std::string_view kCrackSound = "石头震裂";
constexpr std::string_view kDustClip = "尘土";
constexpr std::string_view kTouchQuadName = "touchQuad";

// The list beside `shake` matches its parameters by position: nothing for `num`, 1 for
// `timeScale`, 0 for `sp` and `type`. C++ callers must pass `timeScale` themselves.
const auto kMembers = defineClass<C>("game.ShakeLogic")
                          .method("shake", &C::shake, {{}, 1, 0, 0})
                          .method("getCurrShakeNum", &C::getCurrShakeNum)
                          .method("getCurrShakePowerNum", &C::getCurrShakePowerNum)
                          .field("shakeNum", &C::shakeNum)
                          .field("s_p", &C::s_p)
                          .field("shakeType", &C::shakeType)
                          .field("currY", &C::currY);

// A zero or NaN divisor gives 0, so a world without a usable scale yields no infinite amplitude.
double share(double a, double b) {
    return b == 0 || isNaN(b) ? 0 : a / b;
}

}  // namespace

void ShakeLogic::construct(const Ref<ZWorld>& world) {
    world_ = world;
    currY = 0;
    // Dividing by the backdrop scale turns the design amplitude into layer units. With a power
    // scale of 2 and a backdrop scale of 0.5, 5 becomes 20, and `getCurrShakePowerNum` turns 20
    // back into 5.
    d_s_p = share(kDefaultAmplitude * Util::powerScale, world->bgScale());
    s_p = d_s_p;
    defaultTime = 30;
    playTime = defaultTime;
}

void ShakeLogic::dispose() {
    // The id is zeroed as the timer is cleared, so no pending pulse is left to call into this
    // object.
    ZSetTimeout::clearTimeout(std::exchange(pulseID_, 0));
    world_ = nullptr;
    Object::dispose();
}

void ShakeLogic::shake(double num, double timeScale, double sp, int type) {
    if (!world_) return;
    shakeType = type;
    s_p = sp == 0 || isNaN(sp) ? d_s_p : sp;
    isStrong = true;
    // Must be read before the counter grows. A pending timer means that a chain is running, and a
    // second `pulse` call would double its pace.
    const bool isStarting = pulseID_ == 0 && shakeNum == 0;
    // Caps the sum, not the single request: 15 left plus 10 more gives 20. A NaN request adds
    // nothing.
    shakeNum = std::min(kMaxShakeNum, toInt(shakeNum + (isNaN(num) ? 0 : num)));
    // A larger `timeScale` shortens the interval: 2 gives 15 instead of 30. A running chain takes
    // up the new interval when it books its next pulse.
    playTime = defaultTime / (timeScale > 0 ? timeScale : 1);
    if (isStarting) pulse();

    for (const auto& host : ExecZScript::execCatch()) guardQuietly([&] { host->onShake(); });
    trembleClips();
    shedDust();
}

// One pulse displaces the rested layers, the next brings them back and counts one jolt off.
void ShakeLogic::pulse() {
    // The timer that led here has fired, so its id is dropped before any early return.
    pulseID_ = 0;
    if (!world_ || world_->isDispose) return;
    if (currY == 0) {
        displace(s_p);
    } else {
        displace(0);
        --shakeNum;
    }
    // The chain stops once the counter falls below zero, not at zero. A lone request of 2
    // therefore goes down at 2, 1 and 0, and ends when the third return makes it -1.
    if (shakeNum >= 0) {
        pulseID_ = ZSetTimeout::setTimeout(Function(this, &ShakeLogic::pulse), playTime);
    } else {
        shakeNum = 0;
    }
}

void ShakeLogic::displace(double v) {
    ZWorld& world = *world_;
    const auto& content = world.zwc;
    if (!content) return;

    if (shakeType == 1) {
        // `currY` doubles as the displaced flag for `pulse`, so both branches must set it to zero
        // exactly when `v` is zero.
        currY = v;
        if (world.bgSp) {
            for (int i = world.bgSp->numChildren() - 1; i >= 0; --i)
                if (const auto layer = world.bgSp->getChildAt(i).as<ZWorldBackground>()) layer->setShakeY(v);
        }
        content->setShakeY(v);
        return;
    }

    double full = v;
    const double half = v / 2;
    // The backmost backdrop moves only with the strong first jolt of a request, and to come back to rest.
    int backmost = 1;
    if (v == 0 || isStrong) backmost = 0;
    if (v != 0 && isStrong) {
        // The strong factor is spent on one jolt. With `v` 10 the layers first move by 15 and
        // later by 10, while the remaining children move by 5 each time.
        full = kStrongFactor * v;
        isStrong = false;
    }
    currY = half;
    for (const auto& child : content->children()) {
        if (child == world.bgSp) {
            for (int i = world.bgSp->numChildren() - 1; i >= backmost; --i)
                if (const auto layer = world.bgSp->getChildAt(i).as<ZWorldBackground>())
                    layer->setShakeY(full);
        } else if (child.as<ZBackground>()) {
            continue;
        } else if (const auto layer = child.as<FloorSprite>()) {
            layer->setShakeY(full);
        } else if (child->name != kTouchQuadName) {
            // Writes an absolute position, so the return pulse puts these children at y 0,
            // whatever y they had before.
            child->setY(half);
        }
    }
}

// Scenery that can tremble does, and settles back afterwards.
void ShakeLogic::trembleClips() const {
    for (const auto& clip : ZClip::memoryDebugCatch()) {
        if (clip->isDisposed() || clip.as<ZGameSprite>() || clip->currPlayLabel() == kTrembleLabel) continue;
        if (!clip->getIsExistLabel(kTrembleLabel)) continue;
        guardQuietly([&] {
            const Value label = clip->getLabelObject(kTrembleLabel);
            // The follow-up label is filled in only where the record has none and the clip owns
            // the settling label, so an existing follow-up is kept.
            if (label.isRecord() && label.opt("e_label").str().empty() &&
                clip->getIsExistLabel(kSettleLabel)) {
                label.set("e_label", kSettleLabel);
            }
            clip->gotoPlayLabel(std::string(kTrembleLabel));
        });
    }
}

void ShakeLogic::shedDust() const {
    ZWorld& world = *world_;
    if (!world.mcObj.opt("property").opt("isCave").truthy() || !ZAssetManager::instance) return;
    const Value cave = ZAssetManager::instance->getLibObj(kCaveLibrary);
    if (cave.isAbsent()) return;

    // Gives one or two falls: a draw of 0.3 makes 1, a draw of 0.7 makes 2.
    const int falls = toInt(2 * Random::next()) + 1;
    for (int i = 0; i < falls; ++i) {
        ZSetTimeout::setTimeout(Function([] { Util::playSound(kCrackSound, std::string(kCaveSounds)); }),
                                500 * Random::next());
        const auto dust = make<ZClip>(cave, kDustClip);
        dust->setAlpha(0.1 + 0.2 * Random::next());
        dust->setX(world.getCameraLeft() + world.getCameraWidth() * Random::next());
        dust->setScale(0.1 + 2 * Random::next());
        // Comes after the scaling because the height depends on it; the clip then starts just
        // above the camera's top edge.
        dust->setY(world.getCameraTop() - dust->height());
        dust->play();
        world.getAllTopSp()->addChild(dust);
        // The callback's own reference keeps the clip alive until the fall ends, when it is
        // disposed.
        const Ref<ZClip> held = dust;
        Tween::to(dust, 1.5 + 1.5 * Random::next(), {{"y", world.getCameraBottom() + 0.3 * dust->height()}},
                  {.transition = "easeOut", .delay = 0.5 * Random::next(), .onComplete = Function([held] {
                                                                               held->dispose();
                                                                           })});
    }
}

double ShakeLogic::getCurrShakePowerNum() const {
    return world_ ? share(s_p * world_->bgScale(), Util::powerScale) : 0;
}

}  // namespace quorin
