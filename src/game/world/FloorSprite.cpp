/*
 * Combines a layer's given y, its shake offset and its zoom pivot into the one y it shows. The
 * setters store their own part and go through applyY, so a shake or zoom leaves the given y
 * untouched. A punch zoom starts a timer that ends it, and delayBack_ is 0 while none is pending.
 */
#include "game/world/FloorSprite.h"

#include <cmath>

#include "game/camera/MutilePersonCamera.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = FloorSprite;

const auto kMembers =
    defineClass<C, Sprite>("game.FloorSprite")
        .constructor<bool>()
        .property("y", &C::y, &C::setY)
        .property("shakeY", &C::shakeY, &C::setShakeY)
        .method("setScale", static_cast<void (C::*)(double, double)>(&C::setScale), {{}, C::kPunchMs})
        .field("isNoShake", &C::isNoShake);

}  // namespace

void FloorSprite::construct(bool noShake) {
    isNoShake = noShake;
}

void FloorSprite::dispose() {
    ZSetTimeout::clearTimeout(std::exchange(delayBack_, 0));
    Sprite::dispose();
}

void FloorSprite::setY(double y) {
    y_ = y;
    applyY();
}

void FloorSprite::setShakeY(double shakeY) {
    if (isNoShake) return;
    s_y = shakeY;
    applyY();
}

// With a given y of 100, a pivot of 320 and a shake of 4, the layer sits at 424 while y() still
// returns 100.
void FloorSprite::applyY() {
    Sprite::setY(y_ + py_ + s_y);
}

void FloorSprite::setScale(double num, double time) {
    if (!stage()) return;
    // A zoom equal to the running one is ignored too, so it does not extend the time.
    if (scaleX() != 1 && scaleX() >= num) return;

    ZSetTimeout::clearTimeout(std::exchange(delayBack_, 0));
    DisplayObject::setScale(1);
    const auto world = ZWorld::instance;
    if (world && world->followDisplay) {
        setPivotX(world->followDisplay->x());
        Sprite::setX(pivotX());
    }
    // The pivot moves down and applyY adds the same amount to the position, so the layer does not
    // jump at scale 1.
    if (py_ == 0) {
        py_ = std::floor(Util::stageH / 2);
        setPivotY(py_);
        applyY();
    }
    DisplayObject::setScale(num);
    delayBack_ = ZSetTimeout::setTimeout(Function(this, &FloorSprite::backScale), time);
}

void FloorSprite::backScale() {
    ZSetTimeout::clearTimeout(std::exchange(delayBack_, 0));
    DisplayObject::setScale(1);
}

}  // namespace quorin
