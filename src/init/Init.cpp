/*
 * Runs the launcher's splash as a queue of closures over the native stage. construct fills the
 * queue and calls next, which takes one step off the front and runs it. A step must lead to
 * exactly one later call of next, whether at once, from a timer or from the movie's end, or the
 * sequence stalls or skips. The steps share logo_, glow_ and notice_, which an early step fills
 * and a later one discards. Once the queue is empty, end hands control back through initFinRet_.
 */
#include "init/Init.h"

#include <algorithm>
#include <cmath>

#include "init/Artwork.h"
#include "platform/display/NativeStage.h"
#include "platform/picture/RasterFilter.h"
#include "runtime/Guard.h"

namespace quorin::launcher {
namespace {

constexpr double kFadeTickMs = 10;
/// What a division of a distance by its step may be off by.
constexpr double kStepSlack = 1e-9;
constexpr double kFadeIn = 0.1;
constexpr double kFadeOut = 0.05;
constexpr double kGlowFade = 0.015;
constexpr double kStudioHoldMs = 500;
constexpr double kStoreHoldMs = 1000;
constexpr double kNoticeHoldMs = 2000;
/// Of the size at which a logo would fill the stage.
constexpr double kLogoShare = 0.3;

Ref<Picture> withWhiteGlow(const Picture& logo) {
    constexpr double kBlur = 100;
    constexpr double kStrength = 10;
    const auto glow = make<RasterGlow>(0xFFFFFFu, 1, kBlur, kBlur, kStrength);
    glow->inner = true;
    auto lit = logo.clone();
    glow->apply(*lit);
    return lit;
}

Ref<Image> addFitted(const Picture& picture, double share) {
    auto image = imageOf(picture);
    formatDisplay(*image, share);
    NativeStage::instance()->addChild(image);
    return image;
}

}  // namespace

void Init::construct(const Function& initFinRet, int showType) {
    initFinRet_ = initFinRet;
    bg_ = NativeStage::instance()->addNew<Quad>(1, 1, 0x000000);
    // An alert hides every native display but those whose names begin so.
    bg_->name = "init_bg";
    NativeStage::instance()->addEventListener(Stage::EVENT_RESIZE, bind(&Init::resizeHandle));
    resizeHandle();

    if (showType == 0) queueHealthNotice();
    queuePublisherLogo();
    queueStudioLogo();
    queueStoreLogo();
    if (showType != 0) queueHealthNotice();
    next();
}

void Init::queuePublisherLogo() {
    // Pushed directly and not through then, because this step is over only when the movie calls
    // next from its own end.
    steps_.push_back([this] {
        const auto fit = [this] { formatDisplay(*movie_); };
        movie_ = NativeStage::instance()->addNew<BitmapMovie>(fit, bind(&Init::next));
        movie_->playFromPath(
            {"/zres/logo/0.jpg", "/zres/logo/1.jpg", "/zres/logo/2.jpg", "/zres/logo/qd.mp3"});
    });
    then([this] { std::exchange(movie_, nullptr)->dispose(); });
}

void Init::queueStudioLogo() {
    then([this] {
        const auto logo = launcherPicture("TarrowbyLOGO");
        // The glowing copy lies over the logo, so the glow fades with it.
        logo_ = addFitted(*logo, kLogoShare);
        glow_ = addFitted(*withWhiteGlow(*logo), kLogoShare);
        setLogoAlpha(0);
    });
    thenFade(0, 1, kFadeIn, [this](double alpha) { setLogoAlpha(alpha); });
    // Only the copy on top fades here, which leaves the plain logo standing.
    thenFade(1, 0, kGlowFade, [this](double alpha) { glow_->setAlpha(alpha); });
    then([this] { discard(glow_); });
    thenWait(kStudioHoldMs);
    thenFade(1, 0, kFadeOut, [this](double alpha) { setLogoAlpha(alpha); });
    then([this] { discard(logo_); });
}

void Init::queueStoreLogo() {
    then([this] {
        logo_ = addFitted(*launcherPicture("StoreLogo"), kLogoShare);
        setLogoAlpha(0);
    });
    thenFade(0, 1, kFadeIn, [this](double alpha) { setLogoAlpha(alpha); });
    thenWait(kStoreHoldMs);
    thenFade(1, 0, kFadeOut, [this](double alpha) { setLogoAlpha(alpha); });
    then([this] { discard(logo_); });
}

void Init::queueHealthNotice() {
    then([this] {
        // The logo fades take the backdrop down to 0 with them, so after the store's logo it has
        // to be made opaque again.
        bg_->setAlpha(1);
        notice_ = addFitted(*launcherPicture("Jankangzhonggao"), 1);
    });
    thenWait(kNoticeHoldMs);
    thenFade(1, 0, kFadeOut, [this](double alpha) { notice_->setAlpha(alpha); });
    then([this] { discard(notice_); });
}

void Init::then(Step action) {
    steps_.push_back([this, action = std::move(action)] {
        action();
        next();
    });
}

void Init::thenWait(double milliseconds) {
    steps_.push_back([this, milliseconds] { Timer::setTimeout(bind(&Init::next), milliseconds); });
}

void Init::thenFade(double from, double to, double step, std::function<void(double)> apply) {
    steps_.push_back([=, this] {
        // Counted in whole steps: ten additions of 0.1 fall just short of 1, and would take an eleventh.
        const int ticks = static_cast<int>(std::ceil(std::abs(to - from) / step - kStepSlack));
        const double direction = from < to ? 1 : -1;
        // Going from 1 to 0 by 0.015 gives 66.67, hence 67 ticks or about 670 ms. The last tick
        // applies `to` itself, so no rounding or overshoot remains. `self` holds a reference to
        // this object for as long as the timer keeps the closure.
        const auto tick = [=, this, self = Ref(this), done = 0]() mutable {
            ++done;
            apply(done >= ticks ? to : from + direction * step * done);
            if (done < ticks) return;
            // Cleared before next, which may start the following fade at once and store its timer
            // in fade_; clearing afterwards would stop that one.
            Timer::clear(fade_);
            next();
        };
        fade_ = Timer::setInterval(tick, kFadeTickMs);
    });
}

void Init::next() {
    if (steps_.empty()) return end();
    // Taken out of the queue before it runs, since a step made by then calls next from inside
    // itself and so changes the queue.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step();
}

void Init::setLogoAlpha(double alpha) {
    bg_->setAlpha(alpha);
    logo_->setAlpha(alpha);
    // The store's logo has no glow, and the studio's loses it before fading out.
    if (glow_) glow_->setAlpha(alpha);
}

void Init::resizeHandle() {
    const Rect stage = NativeStage::instance()->area();
    bg_->readjustSize(stage.width, stage.height);
    if (notice_) formatDisplay(*notice_);
}

void Init::end() {
    NativeStage::instance()->removeEventListener(Stage::EVENT_RESIZE, bind(&Init::resizeHandle));
    // The member is emptied before the callback runs, so it can't be called twice. The backdrop
    // goes only afterwards.
    guard("initFinRetErr:", std::exchange(initFinRet_, nullptr));
    std::exchange(bg_, nullptr)->removeFromParent(true);
}

}  // namespace quorin::launcher
