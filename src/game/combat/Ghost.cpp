/*
 * Drives a short-lived image along one of two paths that both end in dispose(). start() reads the
 * options, shifts the image and then hands it either to a tween, whose completion disposes it, or
 * to the animation clock, which calls advanceTime() until the alpha is used up. Position and scale
 * must be set before start(), since the tweens take their end values from them.
 */
#include "game/combat/Ghost.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = Ghost;

/// The default: what it loses of its alpha, and the share of the way to its owner that it closes, per frame.
constexpr double kFadeStep = 0.05;
constexpr double kDriftShare = 0.02;
constexpr double kDefaultSizeFactor = 1.5;
constexpr double kDefaultSeconds = 0.5;

const auto kClass = defineClass<C, Image>("game.combat.Ghost").method("start", &C::start);

double signOf(double scale) {
    return scale < 0 ? -1 : 1;
}

}  // namespace

void Ghost::construct(const Ref<Texture>& texture, const Ref<ZGameSprite>& owner, const Value& options) {
    Image::construct(texture);
    setTouchable(false);
    zg = owner;
    gobj = options;
}

void Ghost::start() {
    const Value o = gobj;
    const double factor = o.opt("exs").numberOr(kDefaultSizeFactor);
    const double seconds = o.opt("cxtime").numberOr(kDefaultSeconds);
    const std::string kind = o.opt("cxt").str();

    // Moves the pivot up by half the unscaled height and `y` by the same distance on screen, so
    // the picture stays put but scales about another point. A height of 200 at scaleY 2 gives a
    // lift of 50: pivot 50 less, `y` 100 less.
    if (o.opt("defc").truthy()) {
        const double lift = std::trunc(height() / std::abs(scaleY()) / 2);
        setPivot(pivotX(), pivotY() - lift);
        setY(y() - lift * scaleY());
    }
    if (o.opt("cxpx").isPresent()) setX(x() + o["cxpx"].toNumber() * Util::powerScale * signOf(scaleX()));
    if (o.opt("cxpy").isPresent()) setY(y() + o["cxpy"].toNumber() * Util::powerScale * signOf(scaleY()));

    const Function done = bind(&C::dispose);
    if (kind == "ss") {
        const std::string transition = o.opt("et").textOr("easeIn");
        const double sx = scaleX();
        const double sy = scaleY();
        setAlpha(0);
        setScaleX(sx * factor);
        setScaleY(sy * factor);
        t = Tween::to(Ref(this), seconds, {{"alpha", 1}, {"scaleX", sx}, {"scaleY", sy}},
                      {.transition = transition, .onComplete = done});
    } else if (kind == "ks") {
        const std::string transition = o.opt("et").textOr("easeOut");
        t = Tween::to(Ref(this), seconds,
                      {{"alpha", 0}, {"scaleX", scaleX() * factor}, {"scaleY", scaleY() * factor}},
                      {.transition = transition, .onComplete = done});
    } else {
        AnimationClock::add(this);
    }
}

// From full alpha this lasts about 20 calls. The owner is optional, and without one the image
// fades in place.
void Ghost::advanceTime(double /*time*/) {
    setAlpha(alpha() - kFadeStep);
    if (alpha() <= 0) return dispose();
    if (!zg) return;
    setX(x() + (zg->x() - x()) * kDriftShare);
    setY(y() + (zg->superY() - y()) * kDriftShare);
}

void Ghost::dispose() {
    if (isDisposed()) return;
    AnimationClock::remove(this);
    Tween::cancel(t);
    removeFromParent();
    zg = nullptr;
    setTexture(nullptr);
    Image::dispose();
}

}  // namespace quorin
