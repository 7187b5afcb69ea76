/*
 * Covers the stage with a black quad, a status line and a progress bar during a load. Creating it
 * starts loading its own library; loadRet then builds the clip, bindClip finds its parts, and a
 * timer opens the gate for figures. Labels and progress values may come earlier: they are kept in
 * currLabel_ and progressNum_ for openGate to use. hiddenDispose fades the overlay and disposes it
 * at the end, and a show during the fade keeps the same object.
 */
#include "ui/ZLoading.h"

#include <algorithm>

#include "game/text/ZTextField.h"
#include "movie/clip/ZClip.h"
#include "movie/video/ZPlaneVideo.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Screen.h"
#include "platform/font/TextField.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/Centering.h"

namespace quorin {
namespace {

constexpr double kGateMs = 500;
constexpr double kGlideSeconds = 0.5;
constexpr double kFallbackFontSize = 50;

// The registered "dispose" is the static disposeInstance, since C++ does not let a static and a
// member function share both name and parameter list.
const auto kClass = defineClass<ZLoading, Sprite>("ui.ZLoading")
                        .staticProperty("instance", [] { return ZLoading::instance; })
                        .staticField("hiddenLabel", &ZLoading::hiddenLabel)
                        .staticFunction("getInstance", ZLoading::getInstance)
                        .staticFunction("hiddenDispose", ZLoading::hiddenDispose)
                        .staticFunction("dispose", ZLoading::disposeInstance)
                        .field("isShowing", &ZLoading::isShowing)
                        .method("show", &ZLoading::show)
                        .method("showLabel", &ZLoading::showLabel)
                        .method("progress", &ZLoading::progress)
                        .method("progressUI", &ZLoading::progressUI);

bool isVideoPlaying() {
    return ZPlaneVideo::instance && ZPlaneVideo::instance->isPlaying();
}

}  // namespace

Ref<ZLoading> ZLoading::instance;

Ref<ZLoading> ZLoading::getInstance() {
    return Util::managedInstance(instance);
}

void ZLoading::construct() {
    ZAssetManager::load(kLibraryName, "other", bind(&ZLoading::loadRet));
}

void ZLoading::loadRet(const Value& libObj) {
    if (isDisposed()) return;
    if (Util::addHoldLib && libObj.isPresent()) Util::addHoldLib(libObj);
    if (clip_) return;

    clip_ = make<ZClip>(libObj, "root", ClipOptions{.set_libScale = kNaN});
    clip_->setRemoveTurnStageDispose(true);
    clip_->play();
    bindClip();
    gateTimer_ = Timer::setTimeout(bind(&ZLoading::openGate), kGateMs);
}

/// A clip that lacks one of its parts is not shown at all.
void ZLoading::bindClip() {
    tipText_ = clip_->childAs<ZTextField>("tip_txt");
    // Without the text field the clip stays off the display list, and showLabel falls back to a
    // plain line.
    if (!tipText_) return;
    tipText_->setText("");

    const auto fill = clip_->getChildByName("progress");
    const auto track = clip_->getChildByName("进度条底");
    marker_ = clip_->getChildByName("马");
    if (!fill || !track || !marker_) return;

    // Set only once the track and marker are found too, so a non-null fill_ tells progressUI that
    // marker_ and maxW_ are usable.
    fill_ = fill;
    fill_->setWidth(1);
    maxW_ = track->width();
    marker_->setX(fill_->x());
    band_ = clip_->getChildByName("黑色背景");
    bg_ = clip_->getChildByName("bg");

    addChild(clip_);
    clip_->flushWH();
    clip_->setWidth(Util::stageW);
    clip_->setHeight(Util::stageH);
    coverStage();
}

void ZLoading::coverStage() {
    if (maskQuad_) maskQuad_->readjustSize(Util::stage()->stageWidth(), Util::stage()->stageHeight());
    if (!clip_ || !clip_->stage()) return;

    // The children are sized in the clip's own units. With the clip at the origin and scaled by 2,
    // a stage width of 1000 gives a corner.x of 500.
    const Point corner = clip_->globalToLocal({Util::stageW, Util::stageH});
    if (band_) band_->setWidth(corner.x);
    if (bg_) {
        bg_->setWidth(corner.x);
        bg_->setHeight(corner.y);
    }
}

void ZLoading::openGate() {
    isShowProgress_ = true;
    // NaN means that no value has come yet. show leaves 0 here while the gate is shut, and passing
    // true turns that 0 into the waiting label instead of "0%".
    if (!isNaN(progressNum_)) progress(progressNum_, true);
}

void ZLoading::show() {
    if (isDisposed()) return;

    // Comes before the isShowing test because hiddenDispose clears that flag while its tween still
    // runs; left alone, the tween would dispose the overlay just shown.
    Tween::cancel(fade_);
    setAlpha(1);
    if (isShowing || isVideoPlaying()) return;

    isShowing = true;
    setTouchable(true);
    if (!maskQuad_) {
        maskQuad_ = make<Quad>(1, 1, 0x000000);
        addChildAt(maskQuad_, 0);
    }
    // Has to be read before addChild. An overlay caught in mid-fade still has its parent, so its
    // bar is not set back to 0.
    const bool isNew = !parent();
    Util::root()->addChild(this);
    coverStage();
    if (isNew) progress(0);
}

void ZLoading::showLabel(std::string_view str) {
    if (isDisposed()) return;

    const std::string label(str);
    currLabel_ = label;
    Log::debug("ShowLabel:" + label);
    if (parent() && clip_)
        guardQuietly([&] { tipText_ ? tipText_->setText(label) : showFallbackLine(label); });
}

void ZLoading::showFallbackLine(std::string_view str) {
    if (isVideoPlaying()) {
        if (fallbackLine_) fallbackLine_->removeFromParent();
        return;
    }

    if (!fallbackLine_) {
        const TextFormat format{
            .size = kFallbackFontSize * Util::powerScale, .color = 0xFFFFFF, .bold = true};
        fallbackLine_ = make<TextField>(str, format);
        fallbackLine_->setTouchable(false);
        fallbackLine_->setVisible(!hiddenLabel);
    }
    fallbackLine_->setText(str);
    // The line hangs on the native stage, not on this overlay, so dispose has to deal with it
    // separately.
    NativeStage::instance()->addChildAt(fallbackLine_, 0);
    centerIn(*fallbackLine_, Screen::current()->viewport());
}

void ZLoading::progress(double num, bool isInit) {
    // This is how a label that came before the clip gets shown.
    if (num == 0 && currLabel_ && isInit) return showLabel(*currLabel_);

    progressNum_ = num;
    if (!isShowProgress_) return;

    showLabel(fmt::format("{}%", toInt(num * 100)));
    progressUI(num * 100, 100);
}

void ZLoading::progressUI(double currNum, double totalNum) {
    if (!fill_ || isDisposed()) return;

    // With maxW_ at 400, 30 of 120 gives a width of 100, and 150 of 120 stops at 400. The fill
    // jumps there while the marker glides.
    fill_->setWidth(maxW_ * std::clamp(givenOr(currNum / totalNum, 0), 0.0, 1.0));
    Tween::cancel(glide_);
    glide_ =
        Tween::to(marker_, kGlideSeconds, {{"x", fill_->x() + fill_->width()}}, {.transition = "easeOut"});
}

void ZLoading::hiddenDispose() {
    const Ref<ZLoading> overlay = instance;
    if (!overlay) return;

    overlay->isShowing = false;
    // Touches are given up at once, while the picture is still fading.
    overlay->setTouchable(false);
    Tween::cancel(overlay->fade_);
    overlay->fade_ =
        Tween::to(overlay, kFadeSeconds, {{"alpha", 0}}, {.onComplete = overlay->bind(&ZLoading::dispose)});
}

void ZLoading::disposeInstance() {
    if (instance) instance->dispose();
}

void ZLoading::dispose() {
    isShowing = false;
    removeFromParent();
    tipText_ = nullptr;
    Tween::cancel(glide_);
    Tween::cancel(fade_);
    // A timer left pending would call openGate on a disposed overlay.
    Timer::clear(gateTimer_);
    Util::disposeDisplay(std::exchange(fallbackLine_, nullptr));
    Util::disposeDisplay(std::exchange(maskQuad_, nullptr));
    Util::disposeDisplay(std::exchange(clip_, nullptr));
    Sprite::dispose();
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
