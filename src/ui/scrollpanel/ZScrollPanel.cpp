#include "ui/scrollpanel/ZScrollPanel.h"

#include <algorithm>

#include "hitcheck/ZHitCheck.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kHoldMs = 1000;
/// A longer touch is a drag, and flings nothing.
constexpr double kSwipeMs = 200;
constexpr double kSnapSeconds = 0.3;
/// Past an edge the content moves this share of the finger's way, up to that share of the viewport.
constexpr double kBandShare = 0.1;
constexpr double kBandLimit = 0.3;
constexpr double kFriction = 0.95;

// In design pixels; the speeds for each frame.
constexpr double kDragThreshold = 50;
constexpr double kFlingSpeed = 20;
constexpr double kPullBack = 5;
constexpr double kRestSpeed = 5;

using Self = ZScrollPanel;

const auto kClass = defineClass<ZScrollPanel, ZSprite>("ui.scrollpanel.ZScrollPanel")
                        .constructor<int, bool>({Self::kVertical})
                        .constant("EVENT_SCROLL_MOVE", Self::EVENT_SCROLL_MOVE)
                        .constant("EVENT_SCROLL_PANEL_CLICK", Self::EVENT_SCROLL_PANEL_CLICK)
                        .constant("EVENT_SCROLL_PANEL_HOLD", Self::EVENT_SCROLL_PANEL_HOLD)
                        .field("scrollType", &Self::scrollType)
                        .field("touchType", &Self::touchType)
                        .property("contentWidth", &Self::contentWidth)
                        .property("contentHeight", &Self::contentHeight)
                        .property("scrollX", &Self::scrollX, &Self::setScrollX)
                        .property("scrollY", &Self::scrollY, &Self::setScrollY)
                        .method("clear", &Self::clear, {true})
                        .method("flushContentNum", &Self::flushContentNum)
                        .method("addContentWidth", &Self::addContentWidth)
                        .method("addContentHeight", &Self::addContentHeight)
                        .method("checkClickItem", &Self::checkClickItem)
                        .method("moveUpdate", &Self::moveUpdate);

}  // namespace

void ZScrollPanel::construct(int type, bool /*scrollPage*/) {
    scrollType = type;
    checkMoveNum_ = kDragThreshold * Util::powerScale;

    content_ = make<Sprite>();
    content_->setTouchable(false);
    ZSprite::addChild(content_);
    touchQuad_ = make<Quad>(1, 1);
    touchQuad_->setAlpha(0);
    touchQuad_->addEventListener(TouchEvent::TOUCH, bind(&Self::touchHandle));
    ZSprite::addChild(touchQuad_);
}

void ZScrollPanel::dispose() {
    stopMoving();
    cancelHold();
    grip_ = {};
    removeFromParent();
    ZSprite::dispose();
}

// The items.

Ref<DisplayObject> ZScrollPanel::addChild(const Ref<DisplayObject>& child) {
    if (scrollType == kHorizontal) {
        child->setPosition(across_.added, 0);
        across_.added += child->width();
    } else if (scrollType == kVertical) {
        child->setPosition(0, down_.added);
        down_.added += child->height();
    }
    for (Axis* axis : {&across_, &down_}) {
        axis->content = axis->added + axis->extra;
        if (axis->content > axis->viewport) axis->isScroll = true;
    }
    return content_->addChild(child);
}

Ref<DisplayObject> ZScrollPanel::removeChild(const Ref<DisplayObject>& child, bool dispose) {
    return content_->removeChild(child, dispose);
}

Ref<DisplayObject> ZScrollPanel::removeChildAt(int index, bool dispose) {
    return content_->removeChildAt(index, dispose);
}

void ZScrollPanel::removeChildren(bool dispose) {
    content_->removeChildren(dispose);
}

int ZScrollPanel::numChildren() const {
    return content_->numChildren();
}

Ref<DisplayObject> ZScrollPanel::getChildAt(int index) const {
    return content_->getChildAt(index);
}

Ref<DisplayObject> ZScrollPanel::getChildByName(std::string_view childName) const {
    return content_->getChildByName(childName);
}

int ZScrollPanel::getChildIndex(const Ref<DisplayObject>& child) const {
    return content_->getChildIndex(child);
}

bool ZScrollPanel::checkClickItem(Point p) const {
    return std::ranges::any_of(items(),
                               [&](const auto& item) { return ZHitCheck::checkHitDisplay(item, p); });
}

void ZScrollPanel::clear(bool isDispose) {
    isDispose ? Util::clearDisposeDisplay(content_) : content_->removeChildren();
    stopMoving();
    for (Axis* axis : {&across_, &down_}) {
        axis->added = axis->content = 0;
        axis->isScroll = false;
    }
    content_->setPosition(0, 0);
    moveUpdate();
}

void ZScrollPanel::flushContentNum() {
    const auto all = items();
    clear(false);
    for (const auto& item : all) addChild(item);
}

// The viewport.

void ZScrollPanel::setSize(double width, double height) {
    across_.viewport = width;
    down_.viewport = height;
    if (isNaN(width) || isNaN(height)) return;

    setClipRect(Rect{0, 0, width, height});
    touchQuad_->readjustSize(width, height);
    for (Axis* axis : {&down_, &across_}) {
        axis->maxMove = kBandLimit * axis->viewport;
        axis->isScroll = axis->content > axis->viewport;
        if (axis->isScroll) continue;

        setOffset(*axis, 0);
        moveUpdate();
    }
}

void ZScrollPanel::setViewport(const Rect& box) {
    setPosition(box.topLeft());
    setSize(box.width, box.height);
}

void ZScrollPanel::setTransformationMatrix(const Matrix& matrix) {
    const Rect unit = matrix.transformRect({0, 0, 1, 1});
    setViewport({matrix.tx, matrix.ty, unit.width, unit.height});
}

// What is scrolled out of sight must not count into the size of the screen around it.
Rect ZScrollPanel::boundsUnder(const Matrix& matrix) const {
    return clipRect() ? matrix.transformRect(*clipRect()) : ZSprite::boundsUnder(matrix);
}

void ZScrollPanel::setScrollY(double y) {
    if (!down_.isScroll) return;

    content_->setY(std::min(std::max(givenOr(y, 0), down_.lastOffset()), 0.0));
    moveUpdate();
}

void ZScrollPanel::setOffset(const Axis& axis, double offset) {
    Point position = content_->position();
    position.*axis.of = offset;
    content_->setPosition(position);
}

void ZScrollPanel::moveUpdate() {
    guardQuietly([&] { dispatchEventWith(EVENT_SCROLL_MOVE); });
}

std::vector<ZScrollPanel::Axis*> ZScrollPanel::scrollingAxes() {
    if (scrollType == kHorizontal) return {&across_};
    if (scrollType == kVertical) return {&down_};
    if (scrollType == kBothAxes) return {&across_, &down_};
    return {};
}

// Touches.

void ZScrollPanel::touchHandle(const TouchEvent& event) {
    if (touchType == kClaimTouches) {
        if (contentHeight() < height()) return;
        event.stopImmediatePropagation();
    }

    const Ref<Touch> touch = event.touch();
    if (touch->phase == TouchPhase::began) return grab(touch);
    if (!grip_.touch) return;
    if (touch->phase == TouchPhase::moved) drag(*touch);
    if (touch->phase == TouchPhase::ended) letGo(touch);
}

void ZScrollPanel::grab(const Ref<Touch>& touch) {
    grip_ = {touch, touch->global, Clock::now(), content_->position() - globalToLocal(touch->global)};
    stopMoving();
    cancelHold();
    holdId_ = ZSetTimeout::setTimeout(bind(&Self::holdRet), kHoldMs);
}

void ZScrollPanel::drag(const Touch& touch) {
    if (touch.global.distanceTo(grip_.beginPoint) > checkMoveNum_) cancelHold();

    const Point pulled = globalToLocal(touch.global) + grip_.toContent;
    for (const Axis* axis : scrollingAxes()) setOffset(*axis, axis->withBand(pulled.*axis->of));
    moveUpdate();
}

void ZScrollPanel::letGo(const Ref<Touch>& touch) {
    cancelHold();
    const Grip grip = std::exchange(grip_, {});
    const Point way = touch->global - grip.beginPoint;
    if (way.length() <= checkMoveNum_) {
        if (!touch->cancelled) dispatchEventWith(EVENT_SCROLL_PANEL_CLICK, false, touch);
    } else if ((across_.isScroll || down_.isScroll) && Clock::now() - grip.beginTime < kSwipeMs) {
        for (Axis* axis : scrollingAxes()) fling(*axis, way.*axis->of);
    }
    if (!isDisposed()) snapBack();
}

void ZScrollPanel::holdRet() {
    holdId_ = 0;
    dispatchEventWith(EVENT_SCROLL_PANEL_HOLD, false, std::exchange(grip_, {}).touch);
}

void ZScrollPanel::cancelHold() {
    if (holdId_) ZSetTimeout::clearTimeout(std::exchange(holdId_, 0));
}

// Motion.

void ZScrollPanel::fling(Axis& axis, double distance) {
    if (std::abs(distance) <= checkMoveNum_) return;

    Point unit;
    unit.*axis.of = 1;
    const double scale = Util::powerScale * localToGlobal(unit).distanceTo(localToGlobal({}));
    axis.backSpeed = kPullBack * scale;
    axis.speed = kFlingSpeed * scale * distance / checkMoveNum_;
    axis.rollsToStart = distance > 0;
    AnimationClock::add(this);
}

void ZScrollPanel::snapBack() {
    Point target{kNaN, kNaN};
    for (const Axis* axis : scrollingAxes()) target.*axis->of = axis->snapTarget(offset(*axis));
    if (isNaN(target.x) && isNaN(target.y)) return;

    stopMoving();
    snap_ = Tween::to(content_, kSnapSeconds, {{"x", target.x}, {"y", target.y}},
                      {.transition = "easeOut", .onUpdate = bind(&Self::moveUpdate)});
}

void ZScrollPanel::stopMoving() {
    Tween::cancel(snap_);
    across_.speed = down_.speed = kNaN;
    AnimationClock::remove(this);
}

void ZScrollPanel::advanceTime(double /*time*/) {
    for (Axis* axis : {&down_, &across_}) {
        if (isNaN(axis->speed)) continue;

        setOffset(*axis, axis->flingStep(offset(*axis)));
        moveUpdate();
        axis->brake(offset(*axis));
    }
    if (isNaN(across_.speed) && isNaN(down_.speed)) AnimationClock::remove(this);
}

double ZScrollPanel::Axis::withBand(double offset) const {
    const auto band = [&](double past) { return std::fmin(past * kBandShare, maxMove); };
    if (offset > 0) return band(offset);
    if (!(offset < lastOffset())) return offset;

    const double edge = isScroll ? lastOffset() : 0;
    return edge - band(edge - offset);
}

double ZScrollPanel::Axis::snapTarget(double offset) const {
    if (offset > 0 || !isScroll) return 0;
    return offset < lastOffset() ? lastOffset() : kNaN;
}

/// Gives the new offset. A fling runs on into the band, loses its speed at the band's end, and stops at the
/// edge when it has been pulled back.
double ZScrollPanel::Axis::flingStep(double offset) {
    offset += speed;
    const double edge = rollsToStart ? 0 : lastOffset();
    const double sign = rollsToStart ? 1 : -1;
    const double past = (offset - edge) * sign;
    if (past < 0 && speed * sign < 0) {
        speed = kNaN;
        return edge;
    }
    if (past > maxMove && speed * sign > 0) speed = 0;
    return offset;
}

void ZScrollPanel::Axis::brake(double offset) {
    if (offset > 0) {
        speed -= backSpeed;
    } else if (offset < lastOffset()) {
        speed += backSpeed;
    } else {
        speed *= kFriction;
        if (std::abs(speed) < kRestSpeed * Util::powerScale) speed = kNaN;
    }
}

}  // namespace quorin
