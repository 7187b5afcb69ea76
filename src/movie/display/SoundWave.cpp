/*
 * Draws the source into one texture, then stamps scaled copies of that texture into a second one,
 * which this image shows. Both passes run once in construct and again on each advanceTime, so on
 * the clock the ripple follows its source. Calling out takes it off the clock and starts a fade
 * that ends in dispose.
 */
#include "movie/display/SoundWave.h"

#include "platform/gpu/RenderTexture.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

constexpr int kCopies = 10;
constexpr double kFadeAlpha = 0.5;
constexpr double kFadeSeconds = 0.5;

const auto kClass =
    defineClass<SoundWave, Image>("movie.display.SoundWave")
        .constructor<Ref<DisplayObject>, double, double, double, double>({{}, 0, 0, 1.2, 0.03})
        .method("out", &SoundWave::out);

}  // namespace

void SoundWave::construct(const Ref<DisplayObject>& d, double tx, double ty, double scale, double option) {
    source_ = d;
    firstScale_ = 1 / scale;
    growth_ = option;
    capture_ = make<RenderTexture>(d->width() * scale, d->height() * scale);
    echo_ = make<RenderTexture>(d->width(), d->height());

    copy_ = make<Image>(capture_);
    copy_->setPivot(tx, ty);
    copy_->setPosition(tx, ty);
    redraw();

    Image::construct(echo_);
    setTouchable(false);
}

void SoundWave::redraw() {
    capture_->clear();
    capture_->draw(source_, Matrix());
    echo_->clear();
    for (int index = 0; index < kCopies; ++index) {
        // With the default scale 1.2 and option 0.03, the copies run from about 0.83 to 1.10 of
        // the capture's size.
        copy_->setScale(firstScale_ + growth_ * index);
        // Falls from 1 for the first copy to 0.1 for the tenth, so even the last leaves a trace.
        copy_->setAlpha(1 - static_cast<double>(index) / kCopies);
        echo_->draw(copy_);
    }
}

void SoundWave::advanceTime(double /*time*/) {
    if (!isDisposed()) redraw();
}

void SoundWave::out() {
    if (fade_ || isDisposed()) return;

    setAlpha(kFadeAlpha);
    // The last drawn ripple stays frozen while it fades.
    AnimationClock::remove(this);
    fade_ = Tween::to(this, kFadeSeconds, {{"alpha", 0}},
                      {.transition = "easeOut", .onComplete = bind(&SoundWave::dispose)});
}

void SoundWave::dispose() {
    if (isDisposed()) return;

    AnimationClock::remove(this);
    // Disposal may come in the middle of a fade, and the tween must not go on changing a disposed
    // image.
    Tween::cancel(fade_);
    source_ = nullptr;
    capture_->dispose();
    copy_->dispose();
    removeFromParent();
    echo_->dispose();
    Image::dispose();
}

}  // namespace quorin
