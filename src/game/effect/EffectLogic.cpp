/*
 * Hides a scene change behind a picture of the old screen and then takes that picture away. show
 * draws the display root into rt and lays img, which displays rt, over it. start then either fades
 * img, or loads a brush once and erases rt bit by bit with a moving strip. Both ways end in
 * dispose, which releases the pictures, gives up the shared instance and runs the callback. show
 * has to come before start, or start goes straight to dispose.
 */
#include "game/effect/EffectLogic.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/time/AnimationClock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = EffectLogic;

constexpr double kWipeSeconds = 0.5;
constexpr double kWipeDelaySeconds = 0.01;
constexpr int kWipe = 0;

// The default arguments repeat those of the class declaration, so a change has to be made in both
// places.
const auto kMembers = defineClass<C, Object>("game.effect.EffectLogic")
                          .staticFunction("getInstance", [] { return EffectLogic::getInstance(); })
                          .method("show", &C::show, {kNaN})
                          .method("start", &C::start, {nullptr, 1000, 0})
                          .method("dispose", &C::dispose);

}  // namespace

Ref<EffectLogic> EffectLogic::instance;
Ref<ZAssetManager> EffectLogic::effectAssetManager;

Ref<EffectLogic> EffectLogic::getInstance() {
    if (!instance) instance = make<EffectLogic>();
    return instance;
}

void EffectLogic::show(double color) {
    if (startT) AnimationClock::remove(startT);

    const auto snapshot = make<RenderTexture>(Util::stageW, Util::stageH);
    // NaN means no fill. The mask keeps the low 24 bits, so a colour of -1 becomes 0xFFFFFF.
    if (!isNaN(color)) snapshot->clear(static_cast<uint32_t>(toInt(color)) & 0xFFFFFF, 1);
    if (const auto root = Util::root()) snapshot->draw(root);
    // The old snapshot goes only after the root has been drawn, because img may still be on the
    // root and display it.
    if (const auto old = std::exchange(rt, snapshot)) old->dispose();

    if (!img) img = make<Image>(snapshot);
    img->setTexture(snapshot);
    img->readjustSize();
    img->setAlpha(1);
    if (const auto root = Util::root()) root->addChild(img);
}

void EffectLogic::start(const Function& finish, double time, int type) {
    startFinFun = finish;
    if (!img || !rt) {
        // Nothing was taken: nothing covers the screen.
        dispose();
        return;
    }
    if (type != kWipe) {
        startT = Tween::to(img, time / 1000, {{"alpha", 0}}, {.onComplete = bind(&C::dispose)});
        return;
    }
    // The strip is left from an earlier start on this object, so it is neither loaded nor built
    // again.
    if (shuaImg) {
        wipe();
        return;
    }
    if (!effectAssetManager) effectAssetManager = ZAssetManager::getInstance();
    effectAssetManager->addLoad(kBrushFile, kBrushFolder, bind(&C::brushLoaded));
    effectAssetManager->loadStart();
}

void EffectLogic::brushLoaded(const Value& content) {
    // The load can finish after dispose, when rt, which the strip is measured against, is already
    // gone.
    if (isDispose_) return;
    // Stored before the brush is checked, so that dispose also hands back content without a usable
    // picture.
    brushLib_ = content;
    Ref<Texture> brush = content.as<Texture>();
    if (!brush && content.isRecord()) brush = content.opt("obj").as<Texture>();
    if (!brush) {
        // Without the brush the snapshot would cover the screen for good.
        Log::debug(fmt::format("EffectLogic: no brush picture {}", kBrushFile), Log::ERROR);
        dispose();
        return;
    }
    buildStrip(brush);
    wipe();
}

void EffectLogic::buildStrip(const Ref<Texture>& brush) {
    // The strip is built in brush units and scaled to the screen height afterwards. With a
    // 1200x800 snapshot and a 100x200 brush, s is 4 and block 300; the strip is 400x200 and shows
    // as 1600x800, of which the solid part covers exactly the 1200 of the screen.
    const double s = rt->height() / brush->height();
    const double block = rt->width() / s;
    stripTexture_ = make<RenderTexture>(brush->width() + block, brush->height());
    const auto solid = make<Quad>(block, brush->height(), 0x000000);
    stripTexture_->draw(solid);
    const auto edge = make<Image>(brush);
    edge->setX(block);
    stripTexture_->draw(edge);
    solid->dispose();
    edge->dispose();

    shuaImg = make<Image>(stripTexture_);
    shuaImg->setScale(s);
    shuaImg->setBlendMode(BlendMode::ERASE);
}

void EffectLogic::wipe() {
    // Starts just outside the left border and ends at x 0, with the brush edge leading and the
    // solid part finally over the whole screen.
    shuaImg->setPosition(-shuaImg->width(), 0);
    startT = Tween::to(shuaImg, kWipeSeconds, {{"x", 0}},
                       {.transition = "easeIn",
                        .delay = kWipeDelaySeconds,
                        .onUpdate = bind(&C::wipeStep),
                        .onComplete = bind(&C::dispose)});
}

void EffectLogic::wipeStep() {
    // The strip is never put on the display itself. rt is not cleared between steps, so the erased
    // areas add up and the scene behind shows through img.
    if (rt && shuaImg) rt->draw(shuaImg);
}

void EffectLogic::dispose() {
    if (isDispose_) return;
    // Set before anything is released, so a nested or second call returns at once and the callback
    // runs only once.
    isDispose_ = true;
    if (startT) startT->stop();
    startT = nullptr;
    if (const auto strip = std::exchange(stripTexture_, nullptr)) strip->dispose();
    if (const auto strip = std::exchange(shuaImg, nullptr)) strip->dispose();
    if (effectAssetManager && brushLib_.isPresent()) {
        guardQuietly([&] { effectAssetManager->disposeLib(std::exchange(brushLib_, nullptr)); });
    }
    if (const auto picture = std::exchange(img, nullptr)) {
        picture->removeFromParent();
        picture->dispose();
    }
    if (const auto snapshot = std::exchange(rt, nullptr)) snapshot->dispose();
    // Given up before the callback runs, so a callback that starts another transition gets a fresh
    // object from getInstance instead of this spent one.
    if (instance == this) instance = nullptr;
    const Function finish = std::exchange(startFinFun, nullptr);
    Object::dispose();
    if (!finish) return;
    // What the caller does next is its own affair: a failure of it is written to the trace output only.
    try {
        finish();
    } catch (const std::exception& error) {
        trace(std::string("EffectLogic:") + error.what());
    }
}

}  // namespace quorin
