/*
 * Shifts the world's layers whenever the camera sets the content's position or horizontal zoom.
 * Until cameraUpdate has supplied the lower limit and the spare height, setY has no real range
 * from which to work out the vertical shift. The setters pass their values to the ZBackground
 * groups before changing the content itself; setX and setY announce the move last, so listeners
 * find content and groups in step.
 */
#include "game/world/ZWorldContent.h"

#include <algorithm>

#include "game/effect/HitTextEffect.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "tooles/util/Display.h"

namespace quorin {
namespace {

using C = ZWorldContent;

// The child of this name keeps its own y through camera moves and shakes.
constexpr std::string_view kTouchQuadName = "touchQuad";

const auto kMembers = defineClass<C, Sprite>("game.ZWorldContent")
                          .method("cameraUpdate", &C::cameraUpdate)
                          .property("shakeY", &C::shakeY, &C::setShakeY)
                          .property("superX", &C::superX, &C::setSuperX)
                          .property("superY", &C::superY, &C::setSuperY)
                          .field("floorScale", &C::floorScale)
                          .field("srcOverHeight", &C::srcOverHeight);

}  // namespace

void ZWorldContent::construct(const Ref<ZWorld>& world) {
    zw = world;
}

void ZWorldContent::dispose() {
    Util::clearDisposeDisplay(this);
    zw = nullptr;
    removeFromParent();
    Sprite::dispose();
}

void ZWorldContent::cameraUpdate(double, double, double, double d) {
    if (!zw) return;
    maxD_ = d;
    if (isNaN(srcOverHeight)) srcOverHeight = zw->backgroundHeight() - zw->height();
}

void ZWorldContent::setY(double y) {
    if (!zw || y == superY()) return;

    // With maxD_ at -300, a y of -100 gives an excess of 200, and at floorScale 0.5 the lanes move
    // by 100. A y less than maxD_ counts as no excess.
    const double excess = std::max(0.0, y - maxD_);
    setOtherY = excess * floorScale;
    // A stage exactly as tall as the view has no room to scroll, so the groups do not shift.
    const double room = srcOverHeight * scaleY();
    const double shift = room != 0 && !isNaN(room) ? excess / room : 0;
    // Only zooming out counts: scaleY 0.8 gives 0.2, while 1 or more gives 0.
    const double groupScale = std::max(0.0, 1 - scaleY());
    for (int i = 0; i < numChildren(); ++i) {
        const auto child = getChildAt(i);
        if (const auto group = child.as<ZBackground>()) {
            group->updateYScale(groupScale, shift);
        } else if (child->name != kTouchQuadName) {
            child->setY(setOtherY + shakeY_);
        }
    }
    // Numbers that are not showing start in step with the lanes.
    if (zw->he && !zw->he->parent()) zw->he->setY(setOtherY + shakeY_);

    Sprite::setY(y);
    dispatchEventWith(ZWorld::EVENT_CAMERA_MOVE, false, Value(this));
}

void ZWorldContent::setX(double x) {
    if (!zw || x == superX()) return;

    // The groups scroll in unscaled units: x -600 at scale 2 with pivot 100 gives -400.
    for (int i = 0; i < numChildren(); ++i)
        if (const auto group = getChildAt(i).as<ZBackground>()) group->updateX(x / scaleX() - pivotX());
    Sprite::setX(x);
    dispatchEventWith(ZWorld::EVENT_CAMERA_MOVE, false, Value(this));
}

void ZWorldContent::setScaleX(double scale) {
    if (!zw) return;

    // Uses the new scale with the present x, since the sprite's own scale changes only afterwards.
    for (int i = 0; i < numChildren(); ++i)
        if (const auto group = getChildAt(i).as<ZBackground>())
            group->updateCameraX(scale, superX() / scale - pivotX());
    Sprite::setScaleX(scale);
}

void ZWorldContent::setShakeY(double shakeY) {
    if (!zw) return;

    shakeY_ = shakeY;
    for (int i = 0; i < numChildren(); ++i) {
        const auto child = getChildAt(i);
        if (!child.as<ZBackground>() && child->name != kTouchQuadName) child->setY(setOtherY + shakeY_);
    }
}

}  // namespace quorin
