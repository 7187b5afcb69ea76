/*
 * Moves and zooms one display step by step towards pending targets, where NaN means no target.
 * moveTo and cameraScale set the targets and join the animation clock; advanceTime then steps x, y
 * and scale, sends the events and leaves the clock when nothing is pending. The limits depend on
 * the scale, so computeBounds runs again after a resize, a new range and every zoom step, and
 * holds the position to them. The visible edges are computed on demand and cached until cameraMove
 * drops them. Touch drags feed moveTo, and the wheel asks the world for a zoom.
 */
#include "game/camera/CameraLogic.h"

#include <algorithm>
#include <cmath>

#include "game/world/ZWorld.h"
#include "platform/display/NativeStage.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Geometry.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = CameraLogic;

/// How close an eased position or scale comes before it snaps onto its target.
constexpr double kSnapDistance = 0.01;
constexpr double kSnapScale = 0.001;
/// The longest step; a longer frame counts as this.
constexpr double kLongestStep = 0.5;
constexpr double kFramesPerSecond = 60;
/// How far a finger moves, in design units, before a drag starts.
constexpr double kDragThreshold = 50;
/// What one notch of the mouse wheel zooms.
constexpr double kWheelStep = 0.05;
constexpr double kWheelEasing = 0.1;

const auto kMembers = defineClass<C, EventDispatcher>("game.CameraLogic")
                          .constant("EVENT_CAMERA_MOVE", C::EVENT_CAMERA_MOVE)
                          .constant("EVENT_CAMERA_SCALE", C::EVENT_CAMERA_SCALE)
                          .constant("EVENT_CAMERA_FIN", C::EVENT_CAMERA_FIN)
                          .constant("EVENT_CAMERA_START_DRAG", C::EVENT_CAMERA_START_DRAG)
                          .method("resize", &C::resize)
                          .method("updateMaxRightLeft", &C::updateMaxRightLeft)
                          .method("moveTo", &C::moveTo, {{}, {}, 0.2, kNaN, 0})
                          .method("cameraScale", &C::cameraScale, {{}, {}, {}, 0.05, 0.2, kNaN})
                          .method("cameraDeviation", &C::cameraDeviation)
                          .method("advanceTime", &C::advanceTime)
                          .method("cameraMove", &C::cameraMove)
                          .method("stop", &C::stop)
                          .method("touchStart", &C::touchStart)
                          .property("cameraX", &C::cameraX)
                          .property("cameraY", &C::cameraY)
                          .property("cameraPoint", &C::cameraPoint)
                          .property("left", &C::left)
                          .property("right", &C::right)
                          .property("top", &C::top)
                          .property("bottom", &C::bottom)
                          .property("cameraWidth", &C::cameraWidth)
                          .property("cameraHeight", &C::cameraHeight)
                          .field("cameraScaleNum", &C::cameraScaleNum)
                          .field("minCameraScale", &C::minCameraScale)
                          .field("maxLeft", &C::maxLeft)
                          .field("maxRight", &C::maxRight)
                          .field("maxUp", &C::maxUp)
                          .field("maxDown", &C::maxDown);

/// A quotient whose divisor may be 0 in scene data: then it is 0.
double share(double a, double b) {
    // A camera area without a height or width thus drops out of the larger-of-two choice in resize
    // instead of giving an infinite least zoom.
    return b == 0 || isNaN(b) ? 0 : a / b;
}

/// The frames of a duration in ms, at least one.
int framesOf(double ms) {
    // 500 ms give 30 frames and 10 ms give 1. The minimum matters because moveTo reads 0 frames as
    // easing.
    return std::max(1, toInt(ms / 1000 * kFramesPerSecond));
}

}  // namespace

void CameraLogic::construct(const Ref<DisplayObject>& d) {
    d_ = d;
    stageW_ = Util::stageW;
    setageH_ = Util::stageH;
    sleft_ = 0;
}

void CameraLogic::dispose() {
    stop();
    if (wheelListener_)
        NativeStage::instance()->removeEventListener(NativeStage::EVENT_WHEEL, wheelListener_);
    wheelListener_ = nullptr;
    touchStartZW = nullptr;
    cameraUpdateFun_ = nullptr;
    EventDispatcher::dispose();
}

void CameraLogic::resize(double _w, double _h, double stageWidth, double stageHeight, double stageUp,
                         double stageDown, const Function& cameraUpdateFun) {
    w_ = _w;
    h_ = _h;
    stageWidth_ = stageWidth;
    stageHeight_ = stageHeight;
    stageUp_ = stageUp;
    stageDown_ = stageDown;
    cameraUpdateFun_ = cameraUpdateFun;
    // The larger ratio wins so that both sides are filled: a 960 by 640 view over a 1920 by 800
    // area gives max(0.8, 0.5) = 0.8, at which the area measures 1536 by 640 pixels.
    minCameraScale = std::max(share(_h, stageHeight), share(_w, stageWidth));
    computeBounds();
}

void CameraLogic::updateMaxRightLeft(double left, double stageWidth) {
    // The offset lasts through a later resize, which replaces the width but not the left edge.
    sleft_ = -left;
    stageWidth_ = stageWidth;
    computeBounds();
}

// At x = maxRight the range's left edge meets the view's left edge, at x = maxLeft its right edge the view's
// right edge; likewise maxUp and maxDown for the top and the bottom of the camera area.
void CameraLogic::computeBounds() {
    if (!d_) return;
    const double s = d_->scaleX();
    const double sy = d_->scaleY();
    // maxRight comes first because maxLeft builds on it. With pivot 0, scale 1, a 960 pixel view
    // and a range from 200 to 1700, maxRight is -200 and maxLeft is 960 - 1500 - 200 = -740.
    maxRight = d_->pivotX() * s + sleft_ * s;
    maxLeft = w_ - stageWidth_ * s + maxRight;
    maxUp = stageUp_ * sy + d_->pivotY() * sy;
    maxDown = h_ - stageDown_ * sy + d_->pivotY() * sy;
    // The callback runs before the clamp, so it hears the new limits while the content may still
    // stand outside them.
    if (cameraUpdateFun_) guardQuietly([&] { cameraUpdateFun_(maxLeft, maxRight, maxUp, maxDown); });

    clampPosition();
    // While a zoom with a move is pending, its goal is aimed again under the new limits, which
    // also revives an axis that had already arrived.
    if (!isNaN(scaleToX_) || !isNaN(scaleToY_)) reissueScaleMove();
    cameraMove();
}

void CameraLogic::clampPosition() {
    if (d_->x() > maxRight) {
        d_->setX(maxRight);
    } else if (d_->x() < maxLeft) {
        d_->setX(maxLeft);
    }
    if (d_->y() > maxUp) {
        d_->setY(maxUp);
    } else if (d_->y() < maxDown) {
        d_->setY(maxDown);
    }
}

void CameraLogic::clampTargets() {
    if (targetX_ > maxRight) {
        targetX_ = maxRight;
    } else if (targetX_ < maxLeft) {
        targetX_ = maxLeft;
    }
    if (targetY_ > maxUp) {
        targetY_ = maxUp;
    } else if (targetY_ < maxDown) {
        targetY_ = maxDown;
    }
}

// The move that goes with a zoom follows the bounds as they change with the scale; a stepped one keeps to
// the zoom's duration, which runs on the server clock and so also through a pause.
void CameraLogic::reissueScaleMove() {
    int frames = 0;
    if (!isNaN(scaleMoveTime_) && scaleMoveTime_ != 0) {
        // A 500 ms zoom that is 200 ms old has 300 ms left, so its move is spread over 18 frames
        // from the present position. Once the time is used up, frames stays 0 and the rest is
        // eased.
        const double remaining = scaleMoveTime_ - (ZSetTimeout::getNow() - startScaleMoveTime_);
        if (remaining > 0) frames = framesOf(remaining);
    }
    moveTo(scaleToX_, scaleToY_, scaleMoveSpeed_, targetScale_, frames);
}

void CameraLogic::moveTo(double x, double y, double moveSpeed, double scale, int moveNum) {
    x += cdx_;
    y += cdy_;
    // A move without a scale cuts the position loose from a running zoom: the zoom goes on, but
    // computeBounds no longer aims the position again.
    if (isNaN(scale)) {
        scaleToX_ = kNaN;
        scaleToY_ = kNaN;
    }
    moveSpeed_ = moveSpeed;
    // The lower limit wins where the two cross.
    if (!isNaN(x)) x = std::max(std::min(x, maxRight), maxLeft);
    if (!isNaN(y)) y = std::max(std::min(y, maxUp), maxDown);
    targetX_ = x;
    targetY_ = y;
    if (moveNum != 0 && d_) {
        // Going from 100 to 40 in 12 frames gives -5 a step. The frame count is not kept: stepAxis
        // knows the end by passing the target, and a NaN speed selects easing.
        speedX_ = (x - d_->x()) / moveNum;
        speedY_ = (y - d_->y()) / moveNum;
    } else {
        speedX_ = kNaN;
        speedY_ = kNaN;
    }
    // This joins even when both axes are NaN; with no zoom pending, the next step then leaves the
    // clock and sends EVENT_CAMERA_FIN.
    join();
}

void CameraLogic::cameraScale(double _cs, double tx, double ty, double cameraTime, double moveSpeed,
                              double moveTime) {
    if (_cs < minCameraScale) _cs = minCameraScale;
    cameraScaleNum = _cs;
    cameraTime_ = cameraTime;

    scaleMoveTime_ = moveTime;
    int frames = 0;
    // A moveTime of 0 counts as one frame, so the zoom takes a single step, while NaN leaves
    // frames at 0 and eases.
    if (!isNaN(moveTime)) {
        startScaleMoveTime_ = ZSetTimeout::getNow();
        frames = framesOf(moveTime);
    }
    // The goal fields still hold an earlier zoom's values here; whatever this call aims again is
    // replaced by the moveTo below.
    computeBounds();

    // Kept as given, without offset or limits, because moveTo applies both at each new aim; a
    // stored result would take the offset twice.
    scaleToX_ = tx;
    scaleToY_ = ty;
    scaleMoveSpeed_ = moveSpeed;
    targetScale_ = _cs;
    speedS_ = frames == 0 || !d_ ? kNaN : (_cs - d_->scaleX()) / frames;
    moveTo(tx, ty, moveSpeed, _cs, frames);

    // An immediate step, at most one a millisecond, so that a tween re-aiming the camera many times in a
    // frame costs one step and a listener that re-aims it from inside the step cannot recurse.
    if (moveSpeed == 1 && (isNaN(moveTime) || moveTime == 0)) {
        const double now = Clock::now();
        if (now != lastImmediateStep_) {
            lastImmediateStep_ = now;
            // Zero time still moves the content: with easing 1 the position covers its whole
            // distance, and stepped speeds ignore time. An eased scale stays put unless it is
            // close enough to snap, as its step is multiplied by the time.
            advanceTime(0);
        }
    }
}

void CameraLogic::cameraDeviation(double x, double y) {
    // A zoom's pending move takes up the new offset when it is next aimed, while a plain move
    // keeps its target.
    if (!isNaN(x)) cdx_ = x;
    if (!isNaN(y)) cdy_ = y;
}

void CameraLogic::advanceTime(double time) {
    if (!d_ || isDisposed()) return;
    time = std::min(time, kLongestStep);
    const double f = time * kFramesPerSecond;

    if (!isNaN(targetX_)) {
        double x = d_->x();
        stepAxis(x, targetX_, speedX_);
        d_->setX(x);
    }
    if (!isNaN(targetY_)) {
        double y = d_->y();
        stepAxis(y, targetY_, speedY_);
        d_->setY(y);
    }
    if (!isNaN(targetScale_)) stepScale(f);
    cameraMove();

    // Tested after the move event, so a listener that sets a new target there keeps the camera
    // running.
    if (isNaN(targetX_) && isNaN(targetY_) && isNaN(targetScale_)) {
        // Leaving the clock comes before the event, so that a move started by a listener joins
        // afresh and is not taken off again.
        stop();
        dispatchEventWith(EVENT_CAMERA_FIN);
    }
}

// Gives whether the axis arrived. An eased axis takes its fraction once a frame, whatever the frame's length.
bool CameraLogic::stepAxis(double& value, double& target, double& speed) {
    bool isArrived = false;
    if (isNaN(speed)) {
        const double distance = target - value;
        if (std::abs(distance) < kSnapDistance) {
            value = target;
            isArrived = true;
        } else {
            value += distance * moveSpeed_;
        }
    } else {
        value += speed;
        // Landing exactly on the target does not count as passing it, so the axis then arrives one
        // step later and is set back onto it. A speed of 0 must count as arrived, or the target
        // would stay pending.
        if (speed == 0 || (speed < 0 && value < target) || (speed > 0 && value > target)) {
            value = target;
            isArrived = true;
        }
    }
    if (isArrived) {
        target = kNaN;
        speed = kNaN;
    }
    return isArrived;
}

void CameraLogic::stepScale(double f) {
    const double scaleX = d_->scaleX();
    bool isComplete = false;
    if (isNaN(speedS_)) {
        double change = targetScale_ - scaleX;
        if (std::abs(change) < kSnapScale) {
            isComplete = true;
        } else {
            const bool isGrowing = change > 0;
            // With cameraTime_ at 0.05, a frame of 1/60 s takes 5 % of the rest. The longest step
            // of 0.5 s takes 150 %, an overshoot that the test below turns into arrival.
            change *= cameraTime_ * f;
            d_->setScaleX(scaleX + change);
            const double reached = d_->scaleX();
            if (isGrowing ? reached >= targetScale_ : reached <= targetScale_) {
                isComplete = true;
            } else {
                d_->setScaleY(d_->scaleY() + change);
            }
        }
    } else {
        d_->setScaleX(scaleX + speedS_);
        d_->setScaleY(d_->scaleY() + speedS_);
        const double reached = d_->scaleX();
        isComplete = speedS_ == 0 || (speedS_ < 0 && reached <= targetScale_) ||
                     (speedS_ > 0 && reached >= targetScale_);
    }

    if (isComplete) {
        completeZoom();
    } else {
        computeBounds();
    }
    cache_ = {};
    dispatchEventWith(EVENT_CAMERA_SCALE);
}

// However the zoom ends, the bounds are those of the final scale before the pending targets are held to them,
// so that the view never leaves the scene after a zoom of one frame.
void CameraLogic::completeZoom() {
    d_->setScaleX(targetScale_);
    d_->setScaleY(targetScale_);
    targetScale_ = kNaN;
    speedS_ = kNaN;
    // Cleared before computeBounds, which would otherwise aim the finished zoom's move again.
    scaleToX_ = kNaN;
    scaleToY_ = kNaN;
    computeBounds();
    clampTargets();
}

void CameraLogic::cameraMove() {
    // The edges are cached, so they must be dropped after the display moves and before listeners
    // read them.
    cache_ = {};
    dispatchEventWith(EVENT_CAMERA_MOVE, false, Value(d_));
}

void CameraLogic::join() {
    if (isOnClock_) return;
    isOnClock_ = true;
    AnimationClock::add(this);
}

void CameraLogic::stop() {
    if (!isOnClock_) return;
    isOnClock_ = false;
    AnimationClock::remove(this);
}

double CameraLogic::halfStageW() const {
    return stageW_ / 2;
}

double CameraLogic::halfStageH() const {
    return setageH_ / 2;
}

Point CameraLogic::cameraPoint() const {
    if (!cache_.point) {
        const Point centre{std::floor(halfStageW()), std::floor(halfStageH())};
        cache_.point = d_ ? d_->globalToLocal(centre) : centre;
    }
    return *cache_.point;
}

double CameraLogic::left() const {
    // A 960 pixel wide screen at scale 2 shows 480 units of content, so the left edge lies 240
    // left of the centre. This uses the screen's size, not the view size given to resize.
    if (!cache_.left) cache_.left = cameraPoint().x - halfStageW() / d_->scaleX();
    return *cache_.left;
}

double CameraLogic::right() const {
    if (!cache_.right) cache_.right = cameraPoint().x + halfStageW() / d_->scaleX();
    return *cache_.right;
}

double CameraLogic::top() const {
    if (!cache_.top) cache_.top = cameraPoint().y - halfStageH() / d_->scaleY();
    return *cache_.top;
}

double CameraLogic::bottom() const {
    if (!cache_.bottom) cache_.bottom = cameraPoint().y + halfStageH() / d_->scaleY();
    return *cache_.bottom;
}

double CameraLogic::cameraWidth() const {
    if (!cache_.width) cache_.width = stageW_ / d_->scaleX();
    return *cache_.width;
}

double CameraLogic::cameraHeight() const {
    if (!cache_.height) cache_.height = setageH_ / d_->scaleY();
    return *cache_.height;
}

void CameraLogic::touchStart(const Ref<ZWorld>& zw) {
    // Each listener is added once. A later call can add the wheel to a camera armed for touch
    // alone, but a second world is ignored while the wheel listener is in place.
    if (d_ && !isTouchArmed_) {
        isTouchArmed_ = true;
        d_->addEventListener(TouchEvent::TOUCH, Function(this, &CameraLogic::touchHandle));
    }
    if (zw && !wheelListener_) {
        touchStartZW = zw;
        wheelListener_ = Function(this, &CameraLogic::wheelHandle);
        NativeStage::instance()->addEventListener(NativeStage::EVENT_WHEEL, wheelListener_);
    }
}

void CameraLogic::touchHandle(const Event& event) {
    const auto* touches = dynamic_cast<const TouchEvent*>(&event);
    if (!touches || !d_) return;

    if (!isBegin) {
        if (const auto touch = touches->getTouch(d_, TouchPhase::began)) {
            isBegin = true;
            isStartMove = false;
            beginX = std::floor(touch->global.x);
            beginY = std::floor(touch->global.y);
            srcX = std::floor(d_->x());
            srcY = std::floor(d_->y());
        }
        return;
    }
    if (const auto touch = touches->getTouch(d_, TouchPhase::moved)) {
        const double fingerX = touch->global.x;
        const double fingerY = touch->global.y;
        if (!isStartMove) {
            if (Util::getDist(beginX, beginY, fingerX, fingerY) <= kDragThreshold * Util::powerScale) return;
            isStartMove = true;
            dispatchEventWith(EVENT_CAMERA_START_DRAG);
        }
        // The target is counted from where the drag began, so easing lag does not add up: content
        // at -200 with the finger gone from 300 to 360 aims at -140.
        moveTo(srcX + fingerX - beginX, srcY + fingerY - beginY);
        return;
    }
    if (touches->getTouch(d_, TouchPhase::ended)) isBegin = false;
}

void CameraLogic::wheelHandle(const Event& event) {
    const auto world = touchStartZW;
    if (!world || world->isDispose || !world->mosterSp) return;

    // Notches add to the last scale asked for, not the one shown, so three quick notches up from 1
    // ask for 1.15 even while the zoom is still easing.
    cameraScaleNum += event.data().toNumber() < 0 ? -kWheelStep : kWheelStep;
    const Point point = world->mosterSp->globalToLocal(NativeStage::instance()->pointer());
    world->cameraMoveToP(point.x, point.y, cameraScaleNum, kWheelEasing);
}

}  // namespace quorin
