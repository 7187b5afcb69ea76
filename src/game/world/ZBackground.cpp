/*
 * Groups scrolling backdrop layers under one inner sprite and passes size, scroll and scale
 * updates on to them. The child, position and scale overrides act on that inner sprite, so callers
 * see the layers as direct children. The outer object is left for a short zoom that is applied
 * through `DisplayObject::` calls and undone by a timer. The layout scale and the zoom thus sit on
 * different objects and do not overwrite each other.
 */
#include "game/world/ZBackground.h"

#include <cmath>

#include "game/camera/MutilePersonCamera.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZBackground;

/// The word by which a group knows its floor layer.
constexpr std::string_view kFloorWord = "floor";
constexpr double kPunchMs = 200;

const auto kMembers =
    defineClass<C, Sprite>("game.ZBackground")
        .method("resize", &C::resize, {{}, {}, {}, 0, 0.1, kNaN})
        .method("updateX", &C::updateX)
        .method("updateCameraX", &C::updateCameraX)
        .method("updateYScale", &C::updateYScale)
        .method("updateY", &C::updateY)
        .method("setScale", static_cast<void (C::*)(double, double)>(&C::setScale), {{}, kPunchMs})
        .field("minBg", &C::minBg)
        .field("minW", &C::minW)
        .field("floorScale", &C::floorScale);

/// A group's scale may be 0 before the first layout; a move then reaches the layers unscaled.
double unscale(double value, double scale) {
    return scale == 0 || isNaN(scale) ? value : value / scale;
}

}  // namespace

void ZBackground::construct() {
    setTouchable(false);
    // Until it is in place, the child operations reach the group itself.
    const auto inner = make<Sprite>();
    inner->setTouchable(false);
    Sprite::addChild(inner);
    inner_ = inner;
}

void ZBackground::dispose() {
    // `inner_` is cleared before the teardown, so overrides called from here on no longer reach
    // the disposed sprite: queries give their empty answers and child changes go to the base
    // class.
    if (const auto inner = std::exchange(inner_, nullptr)) {
        Sprite::removeChild(inner);
        inner->dispose();
    }
    if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(std::exchange(punchId_, 0));
    removeFromParent();
    Sprite::dispose();
}

// Hands each layer its own vertical factor and returns the next free one, so a caller can go on
// counting with another group. Starting at 0 with a step of 0.1, three layers get 0, 0.1 and 0.2,
// and the result is 0.3. Children of other types use up no factor.
double ZBackground::resize(double w, double h, double max_width, double moveYScale, double moveYAddNum,
                           double screenW) {
    w = unscale(w, scaleX());
    h = unscale(h, scaleY());
    minW = kNaN;
    minBg = nullptr;
    floorScale = 0;
    for (int i = 0; i < numChildren(); ++i) {
        const auto child = getChildAt(i);
        const auto layer = child.as<ZWorldBackground>();
        if (!layer) continue;
        layer->resize(w, h, max_width, moveYScale);
        // If several names contain the word, the last such layer sets the value.
        if (text::contains(layer->name, kFloorWord)) floorScale = moveYScale;
        moveYScale += moveYAddNum;
        const double layerW = layer->getMoveWidth();
        const bool isWideEnough = isNaN(screenW) || screenW <= layerW;
        // The first layer is taken whatever its width. A later one replaces it only if it is
        // narrower and still covers `screenW`: with a screen of 1000 and widths 1500, 800 and
        // 1200, the choice goes from 1500 to 1200. A NaN `screenW` drops the cover test.
        if ((isWideEnough && (isNaN(minW) || minW > layerW)) || isNaN(minW)) {
            minW = layerW;
            minBg = layer;
        }
    }
    return moveYScale;
}

void ZBackground::updateX(double setX) {
    const double value = unscale(setX, scaleX());
    for (int i = numChildren() - 1; i >= 0; --i) {
        // The count is read again on each pass because a layer's update may remove children; an
        // index past the new end is skipped.
        if (i >= numChildren()) continue;
        if (const auto layer = getChildAt(i).as<ZWorldBackground>()) layer->updateX(value);
    }
}

void ZBackground::updateCameraX(double scale, double num) {
    const double value = unscale(num, scaleX());
    for (int i = numChildren() - 1; i >= 0; --i) {
        if (i >= numChildren()) continue;
        if (const auto layer = getChildAt(i).as<ZWorldBackground>()) layer->updateCameraX(scale, value);
    }
}

void ZBackground::updateYScale(double scale, double dScale) {
    for (int i = numChildren() - 1; i >= 0; --i) {
        if (i >= numChildren()) continue;
        if (const auto layer = getChildAt(i).as<ZWorldBackground>()) layer->updateYScale(scale, dScale);
    }
}

// Accepts the call and leaves the layers where they are.
void ZBackground::updateY(double, double) {}

void ZBackground::setScale(double num, double time) {
    const double outer = DisplayObject::scaleX();
    // A zoom that is already showing gives way only to a stronger one. While 1.2 shows, 1.1 or
    // another 1.2 is dropped and does not extend the time, but 1.3 takes over and restarts the
    // timer.
    if (outer != 1 && outer >= num) return;

    if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(std::exchange(punchId_, 0));
    DisplayObject::setScaleX(1);
    DisplayObject::setScaleY(1);
    const auto world = ZWorld::instance;
    if (world && world->followDisplay) {
        // Pivot and position get the same value, so the followed display's x stays fixed while the
        // rest spreads from it. With 400 and a zoom of 1.2, a point at 500 appears at 520. The
        // qualified setter is needed because the override would move the inner sprite instead.
        setPivotX(world->followDisplay->x());
        DisplayObject::setX(pivotX());
    }
    const double half = std::floor(Util::stageH / 2);
    setPivotY(half);
    DisplayObject::setY(half);
    DisplayObject::setScaleX(num);
    DisplayObject::setScaleY(num);
    punchId_ = ZSetTimeout::setTimeout(Function(this, &ZBackground::backScale), time);
}

void ZBackground::backScale() {
    punchId_ = 0;
    // The pivot can stay as set: at scale 1 an equal pivot and position cancel out, so the group
    // is back in place.
    DisplayObject::setScaleX(1);
    DisplayObject::setScaleY(1);
}

// Sets the lasting layout scale on the inner sprite through the overrides, unlike the timed
// overload, which scales the outer object.
void ZBackground::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

Ref<DisplayObject> ZBackground::addChild(const Ref<DisplayObject>& child) {
    // While there is no inner sprite, changes to the child list go to the base class; `construct`
    // needs this to attach the inner sprite itself.
    return inner_ ? inner_->addChild(child) : Sprite::addChild(child);
}

Ref<DisplayObject> ZBackground::addChildAt(const Ref<DisplayObject>& child, int index) {
    return inner_ ? inner_->addChildAt(child, index) : Sprite::addChildAt(child, index);
}

Ref<DisplayObject> ZBackground::removeChild(const Ref<DisplayObject>& child, bool dispose) {
    return inner_ ? inner_->removeChild(child, dispose) : Sprite::removeChild(child, dispose);
}

Ref<DisplayObject> ZBackground::removeChildAt(int index, bool dispose) {
    return inner_ ? inner_->removeChildAt(index, dispose) : Sprite::removeChildAt(index, dispose);
}

void ZBackground::removeChildren(bool dispose) {
    if (inner_) {
        inner_->removeChildren(dispose);
    } else {
        Sprite::removeChildren(dispose);
    }
}

int ZBackground::numChildren() const {
    // Without an inner sprite the queries answer as for an empty group: no children, index -1,
    // position 0 and scale 1. The loops over layers then do nothing.
    return inner_ ? inner_->numChildren() : 0;
}

Ref<DisplayObject> ZBackground::getChildAt(int index) const {
    return inner_ ? inner_->getChildAt(index) : nullptr;
}

Ref<DisplayObject> ZBackground::getChildByName(std::string_view childName) const {
    return inner_ ? inner_->getChildByName(childName) : nullptr;
}

int ZBackground::getChildIndex(const Ref<DisplayObject>& child) const {
    return inner_ ? inner_->getChildIndex(child) : -1;
}

void ZBackground::setChildIndex(const Ref<DisplayObject>& child, int index) {
    if (inner_) inner_->setChildIndex(child, index);
}

double ZBackground::x() const {
    return inner_ ? inner_->x() : 0;
}

void ZBackground::setX(double x) {
    // Position and scale setters are dropped without an inner sprite; they do not fall back to the
    // outer object, which belongs to the zoom.
    if (inner_) inner_->setX(x);
}

double ZBackground::y() const {
    return inner_ ? inner_->y() : 0;
}

void ZBackground::setY(double y) {
    if (inner_) inner_->setY(y);
}

double ZBackground::scaleX() const {
    return inner_ ? inner_->scaleX() : 1;
}

void ZBackground::setScaleX(double scale) {
    if (inner_) inner_->setScaleX(scale);
}

double ZBackground::scaleY() const {
    return inner_ ? inner_->scaleY() : 1;
}

void ZBackground::setScaleY(double scale) {
    if (inner_) inner_->setScaleY(scale);
}

}  // namespace quorin
