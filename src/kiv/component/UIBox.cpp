/*
 * Moves a card by tweens and lets a particle emitter travel with it. The tween `t` serves both the
 * move and the closing rise, so starting one cancels the other. The setX and setY overrides pass
 * each new position on to the emitter, which holds for 500 ms, fades for a second and is then
 * disposed.
 */
#include "kiv/component/UIBox.h"

#include <cmath>

#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

constexpr double kMoveSeconds = 0.3;
constexpr double kHideSeconds = 0.5;
constexpr double kHideRise = 100;
/// How long an attached emitter shows in full before it fades, and how long it fades.
constexpr double kEmitterHoldMs = 500;
constexpr double kEmitterFadeSeconds = 1;

const auto kMembers = defineClass<UIBox, ZClip>("kiv.component.UIBox");

double half(double length) {
    return std::floor(length / 2);
}

}  // namespace

void UIBox::construct(const Value& libObj, std::string_view mcName) {
    ZClip::construct(libObj, mcName);
    setPivot(half(width()), half(height()));
}

void UIBox::moveToX(double x, double y, double s) {
    if (isDispose()) return;
    Tween::cancel(t);
    t = Tween::to(Value(this), kMoveSeconds, {{"x", x}, {"y", y}, {"scaleX", s}, {"scaleY", s}},
                  {.transition = "easeOutBack"});
}

void UIBox::hiddenDispose() {
    if (isDispose()) return;
    Tween::cancel(t);
    // A moveToX during the rise replaces this tween, and the disposal at its end goes with it.
    t = Tween::to(Value(this), kHideSeconds, {{"y", y() - kHideRise}, {"alpha", 0}},
                  {.transition = "easeOut", .onComplete = bind(&UIBox::dispose)});
}

void UIBox::setZps(const Ref<DisplayObject>& emitter) {
    releaseEmitter();
    zsp_ = emitter;
    if (!zsp_) return;
    placeEmitter();
    fadeTimer_ = ZSetTimeout::setTimeout(bind(&UIBox::fadeEmitter), kEmitterHoldMs);
}

void UIBox::setX(double x) {
    ZClip::setX(x);
    if (zsp_) placeEmitter();
}

void UIBox::setY(double y) {
    ZClip::setY(y);
    if (zsp_) placeEmitter();
}

// For a card 80 wide at x 100, the emitter goes to 140 if the pivot is 0, and to 100 if the pivot
// is centred.
void UIBox::placeEmitter() {
    // A card turned about its top-left corner has its middle half a size away from its position.
    zsp_->setX(pivotX() == 0 ? x() + half(width()) : x());
    zsp_->setY(pivotY() == 0 ? y() + half(height()) : y());
}

void UIBox::fadeEmitter() {
    fadeTimer_ = 0;
    if (isDispose() || !zsp_ || zsp_->isDisposed()) return;
    t2 = Tween::to(Value(zsp_), kEmitterFadeSeconds, {{"alpha", 0}},
                   {.onComplete = bind(&UIBox::releaseEmitter)});
}

void UIBox::releaseEmitter() {
    if (fadeTimer_) ZSetTimeout::clearTimeout(fadeTimer_);
    fadeTimer_ = 0;
    Tween::cancel(t2);
    // The card owns its emitter. The field is emptied before the disposal, so a repeated call
    // finds nothing to release.
    if (const auto emitter = std::exchange(zsp_, nullptr)) emitter->dispose();
}

void UIBox::dispose() {
    releaseEmitter();
    Tween::cancel(t);
    ZClip::dispose();
}

}  // namespace quorin
