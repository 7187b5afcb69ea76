/*
 * Turns requests to move, zoom or follow into targets for the camera logic `cl`. Plain moves go
 * through moveTo and zooms through cameraScale, and both record the wanted point in cameraX and
 * cameraY even before `cl` exists. The tween, the zoom on the followed point and the return to the
 * base scale end in cameraScale too, so its lock and lower limits hold for them. In the other
 * direction, the logic's move and scale reports are handled at the end, where they reach the
 * listeners and the follow camera.
 */
#include <algorithm>
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/camera/CameraLogic.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/world/Dust.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/State.h"

// The camera's front door: world points become content positions for the camera logic, the zoom keeps to
// its rules, the base scale is kept, and the follow camera is hosted.

namespace quorin {
namespace {

using C = ZWorld;

constexpr double kFramesPerSecond = 60;
/// How much of a followed actor's idle height a momentary zoom raises the view by.
constexpr double kLiftShare = 0.7;
constexpr double kFollowSpeed = 0.2;
constexpr double kFollowRamp = 2;

const auto kMembers =
    defineClass<C, Sprite>(C::kQualifiedName)
        .method("moveTo", &C::moveTo, {{}, kNaN, 0.2, kNaN})
        .method("cameraMoveToP", &C::cameraMoveToP, {{}, kNaN, kNaN, 1, kNaN})
        .method("cameraMoveTo", &C::cameraMoveTo, {{}, 0.2})
        .method("cameraMoveToTween", &C::cameraMoveToTween, {{}, {}, {}, {}, "easeOut", nullptr})
        .method("cameraDeviation", &C::cameraDeviation)
        .method("cameraScale", &C::cameraScale, {{}, kNaN, kNaN, 0.05, 0.2, kNaN})
        .method("cameraScale2", &C::cameraScale2, {{}, 0.05, 0.2, kNaN, true})
        .method("cameraScaleFromHeight", &C::cameraScaleFromHeight, {{}, {}, {}, 0.05, 0.2})
        .method("checkScale", &C::checkScale)
        .method("cameraScaleLock", &C::cameraScaleLock)
        .property("cameraScaleNum", &C::cameraScaleNum, &C::setCameraScaleNum)
        .method("setSrcCameraScale", &C::setSrcCameraScale, {{}, 1})
        .property("defaultCameraScale", &C::defaultCameraScale)
        .method("setSrcCamerScale", &C::setSrcCamerScale, {{}, true})
        .method("getSrcCamerScale", &C::getSrcCamerScale)
        .method("backCamerScale", &C::backCamerScale, {0.01, kNaN, kNaN, 0})
        .method("getCameraX", &C::getCameraX)
        .method("getCameraY", &C::getCameraY)
        .method("getCameraWidth", &C::getCameraWidth)
        .method("getCameraHeight", &C::getCameraHeight)
        .method("getCameraLeft", &C::getCameraLeft)
        .method("getCameraRight", &C::getCameraRight)
        .method("getCameraTop", &C::getCameraTop)
        .method("getCameraBottom", &C::getCameraBottom)
        .method("getCameraScale", &C::getCameraScale)
        .property("cameraWidth", &C::cameraWidth)
        .method("isCameraIn", &C::isCameraIn)
        .method("addFollowCameraDisplay", &C::addFollowCameraDisplay, {{}, 0.2, 2, false})
        .method("removeFollowCameraDisplay", &C::removeFollowCameraDisplay)
        .method("removeAllFollowCameraDisplay", &C::removeAllFollowCameraDisplay)
        .method("setAllFollowCameraDisplay", &C::setAllFollowCameraDisplay)
        .method("flushCamera", &C::flushCamera)
        .method("getIsMainFollow", &C::getIsMainFollow)
        .field("cl", &C::cl)
        .field("followDisplay", &C::followDisplay)
        .field("cameraX", &C::cameraX)
        .field("cameraY", &C::cameraY)
        .field("addCameraY", &C::addCameraY)
        .field("srcCamera", &C::srcCamera)
        .field("srcCameraScale", &C::srcCameraScale)
        .field("lockScaleNum", &C::lockScaleNum)
        .field("minMutileCameraScale", &C::minMutileCameraScale)
        .field("maxMutileCameraScale", &C::maxMutileCameraScale)
        .field("delayBackCamera", &C::delayBackCamera)
        .field("autoDelayBackCamera", &C::autoDelayBackCamera)
        .field("isStoryCameraScale", &C::isStoryCameraScale);

// Whole frames for a time in milliseconds: 500 gives 30, and 10, which would truncate to 0, is
// raised to 1. NaN gives 0, so that a call without a time differs from a very short one.
int framesOf(double moveTime) {
    return isNaN(moveTime) ? 0 : std::max(1, toInt(moveTime / 1000 * kFramesPerSecond));
}

/// Half of a size in whole pixels.
double halfOf(double size) {
    return std::floor(size / 2);
}

}  // namespace

struct ZWorld::Camera : WorldFacet {
    using WorldFacet::WorldFacet;

    /// The content position at which a world point stands in the middle of the view.
    Point toContent(double x, double y) const;
    void tweenUpdate();
    void tweenComplete();
    void autoBack();

    Ref<Tween> tween;
    Value holder;
    /// Where the tween goes; NaN follows the present centre.
    double tweenX = kNaN;
    double tweenY = kNaN;
    Function tweenFin;
    // NaN equals no time, so the first report is not taken for a repeat.
    double lastMoveTime = kNaN;
    bool isProcessingMove = false;
};

// Needs `zwc`, so the caller checks it first. With pivot 400, scale 2 and a view 800 wide, world x
// 500 gives (400 - 500) * 2 + 400 = 200: with the content at 200 the pivot shows at 200, and the
// point 100 units to its right at 400, the middle.
Point ZWorld::Camera::toContent(double x, double y) const {
    const auto& content = *world.zwc;
    return {(content.pivotX() - x) * content.scaleX() + halfOf(world.width()),
            (content.pivotY() - y) * content.scaleY() + halfOf(world.height())};
}

// Movement.

void ZWorld::moveTo(double x, double y, double moveSpeed, double moveTime) {
    if (isNaN(y)) y = cameraY;
    if (isNaN(x)) x = cameraX;
    // Stored without the lift in addCameraY; otherwise a later call that falls back on cameraY
    // would add the lift again.
    cameraX = x;
    cameraY = y;
    y += addCameraY;
    if (!cl || !zwc) return;

    const Point target = camera_->toContent(x, y);
    cl->moveTo(target.x, target.y, moveSpeed, kNaN, framesOf(moveTime));
}

void ZWorld::cameraMoveToP(double x, double y, double scale, double moveSpeed, double moveTime) {
    Tween::cancel(camera_->tween);
    // Without a scale the zoom is left as it is; with one, moveSpeed serves as the easing of both
    // zoom and movement.
    if (isNaN(scale)) {
        moveTo(x, y, moveSpeed, moveTime);
    } else {
        cameraScale(scale, x, y, moveSpeed, moveSpeed, moveTime);
    }
}

void ZWorld::cameraMoveTo(const Ref<DisplayObject>& d, double) {
    if (d) moveTo(d->x(), d->y());
}

void ZWorld::cameraMoveToTween(double tx, double ty, double ts, double time, std::string_view tra,
                               const Function& finRet) {
    auto& facet = *camera_.operator->();
    if (isNaN(time)) {
        cameraScale(ts, tx, ty, 1, 1);
        return;
    }
    Tween::cancel(facet.tween);
    facet.holder = Value::record({{"tx", cameraX}, {"ty", cameraY}, {"ts", cameraScaleNum_}});
    facet.tweenX = tx;
    facet.tweenY = ty;
    facet.tweenFin = finRet;
    facet.tween = Tween::to(facet.holder, time / 1000, {{"tx", tx}, {"ty", ty}, {"ts", ts}},
                            {.transition = tra.empty() ? std::string_view("easeOut") : tra,
                             .onUpdate = facet.bind(&Camera::tweenUpdate),
                             .onComplete = facet.bind(&Camera::tweenComplete)});
}

// Each step is a complete cameraScale with an easing of 1, as the tween already does the
// smoothing. An axis without a target uses the present cameraX or cameraY, so a moveTo during the
// tween still steers that axis.
void ZWorld::Camera::tweenUpdate() {
    const double x = isNaN(tweenX) ? world.cameraX : holder["tx"].toNumber();
    const double y = isNaN(tweenY) ? world.cameraY : holder["ty"].toNumber();
    world.cameraScale(holder["ts"].toNumber(), x, y, 1, 1);
}

void ZWorld::Camera::tweenComplete() {
    tween = nullptr;
    if (world.cl) world.cl->dispatchEventWith(CameraLogic::EVENT_CAMERA_FIN);
    // The callback is taken out before it runs, so a tween that it starts can store its own
    // without losing it here.
    if (const Function fin = std::exchange(tweenFin, nullptr)) fin();
}

void ZWorld::stopCameraTween() {
    if (camera_.isMade()) Tween::cancel(camera_->tween);
}

void ZWorld::cameraDeviation(double x, double y) {
    if (cl) cl->cameraDeviation(x, y);
    flushCamera();
}

// Zoom.

void ZWorld::cameraScale(double _cs, double tx, double ty, double time, double moveSpeed, double moveTime) {
    // A new zoom cancels a pending automatic return, which would otherwise cut it short.
    ZSetTimeout::clearTimeout(std::exchange(autoDelayBackCamera, kNaN));
    // The lock replaces the requested scale before the lower limits apply, so a locked scale below
    // them is still raised.
    if (!isNaN(lockScaleNum)) _cs = lockScaleNum;
    if (isNaN(tx)) tx = cameraX;
    if (isNaN(ty)) ty = cameraY;
    cameraX = tx;
    cameraY = ty;
    ty += addCameraY;

    _cs = std::max(_cs, minCameraScale);
    // The view must not be wider than the space between the borders: 1000 wide over a span of 2000
    // allows no zoom below 0.5. Borders without a positive span set no limit.
    const double span = rightBorder - leftBorder;
    if (span > 0) _cs = std::max(_cs, width() / span);
    cameraScaleNum_ = _cs;
    if (!zwc) return;

    // The content turns about the new point without a visible jump.
    const double oldPivotX = zwc->pivotX();
    const double oldPivotY = zwc->pivotY();
    zwc->setPivot(tx, ty);
    // Moving the pivot by 50 at scale 2 shifts the drawing by 100, so x grows by 100 to cancel it.
    // The super setters are used because nothing visibly moves: setX and setY would scroll the
    // layers and send a camera move.
    zwc->setSuperX(zwc->superX() + (tx - oldPivotX) * zwc->scaleX());
    zwc->setSuperY(zwc->superY() + (ty - oldPivotY) * zwc->scaleY());
    if (!cl) return;

    const bool isInPlace = moveSpeed < 0;
    cl->cameraScale(_cs, isInPlace ? kNaN : halfOf(width()), isInPlace ? kNaN : halfOf(height()), time,
                    moveSpeed, moveTime);
}

void ZWorld::cameraScale2(double scale, double time, double moveTime, double delayBack, bool isAutoCameraY) {
    if (!followDisplay) return;
    // Marks the follow camera's zoom as held, so checkCameraScale leaves this one alone until the
    // mark is cleared, as backCamerScale does.
    followDisplay->setStopCameraScale(true);
    const auto actor = followDisplay->followDisplay.as<ZGameSprite>();
    if (scale > 1 && isAutoCameraY && actor && !Util::checkIsHold()) {
        // y grows downwards, so the negative offset raises the view: an idle height of 200 at
        // scale 1 gives -140.
        addCameraY = -(actor->waitHeight() * actor->scaleY() * kLiftShare);
    } else {
        addCameraY = 0;
    }
    cameraScale(scale, followDisplay->x(), followDisplay->y(), time, moveTime);
    // Set only after cameraScale, which clears this very timer.
    if (!isNaN(delayBack))
        autoDelayBackCamera = ZSetTimeout::setTimeout(camera_->bind(&Camera::autoBack), delayBack);
}

void ZWorld::Camera::autoBack() {
    // The timer has fired, so its handle is dropped before backCamerScale would clear it.
    world.autoDelayBackCamera = kNaN;
    world.backCamerScale();
}

void ZWorld::cameraScaleFromHeight(double _h, double tx, double ty, double time, double moveTime) {
    // A screenH of 600 at bgScale 1 and a height of 1200 give 0.5; a height that is not positive
    // gives minCameraScale.
    const double scale = _h > 0 ? mcObj.opt("screenH").numberOr(0) * bgScale() / _h : minCameraScale;
    cameraScale(scale, tx, ty, time, moveTime);
}

double ZWorld::checkScale(double _cs) const {
    return std::max(_cs, minCameraScale);
}

void ZWorld::cameraScaleLock(bool b) {
    lockScaleNum = b ? getCameraScale() : kNaN;
}

// The base scale.

void ZWorld::setSrcCameraScale(double num, double time) {
    // srcCamera is the scene's default, to which moveCameraHandle returns outside the zoom boxes;
    // srcCameraScale, set last, is the base that backCamerScale goes to and that a box may change.
    srcCamera = num;
    if (followDisplay) {
        cameraScale2(num, time, time);
    } else {
        cameraScale(num, 0, height(), time, time);
    }
    setSrcCamerScale(num);
}

void ZWorld::setSrcCamerScale(double num, bool) {
    srcCameraScale = num;
}

void ZWorld::backCamerScale(double time, double x, double y, double delayTime) {
    // Both timers go, so the latest request wins over an earlier one, delayed or not.
    ZSetTimeout::clearTimeout(std::exchange(autoDelayBackCamera, kNaN));
    ZSetTimeout::clearTimeout(delayBackCamera);
    if (delayTime != 0 && !isNaN(delayTime)) {
        const Ref<ZWorld> self(this);
        delayBackCamera = ZSetTimeout::setTimeout(Function([self, time, x, y] {
                                                      self->delayBackCamera = kNaN;
                                                      self->backCamerScale(time, x, y);
                                                  }),
                                                  delayTime);
        return;
    }
    delayBackCamera = kNaN;
    // One missing coordinate replaces both, so the point is not half the caller's and half the
    // follower's; with no follow camera, cameraScale fills the gap from cameraX and cameraY.
    if ((isNaN(x) || isNaN(y)) && followDisplay) {
        x = followDisplay->x();
        y = followDisplay->y();
    }
    if (followDisplay) followDisplay->setStopCameraScale(false);
    cameraScale(srcCameraScale, x, y, time);
}

// The view.

double ZWorld::getCameraX() const {
    return cl ? cl->cameraPoint().x : cameraX;
}

double ZWorld::getCameraY() const {
    return cl ? cl->cameraPoint().y : cameraY;
}

double ZWorld::getCameraWidth() const {
    return cl ? cl->cameraWidth() : Util::stageW;
}

double ZWorld::getCameraHeight() const {
    return cl ? cl->cameraHeight() : Util::stageH;
}

double ZWorld::getCameraLeft() const {
    return cl ? cl->left() : 0;
}

double ZWorld::getCameraRight() const {
    return cl ? cl->right() : Util::stageW;
}

double ZWorld::getCameraTop() const {
    return cl ? cl->top() : 0;
}

double ZWorld::getCameraBottom() const {
    return cl ? cl->bottom() : Util::stageH;
}

double ZWorld::getCameraScale() const {
    return cl ? cl->cameraScaleNum : cameraScaleNum_;
}

double ZWorld::cameraWidth() const {
    // Read from the content's present scale: a view of 1000 at 0.5 shows 2000 units.
    return zwc ? width() / zwc->scaleX() : width();
}

bool ZWorld::isCameraIn(const Ref<DisplayObject>& d) const {
    if (!d) return false;
    const Rect bounds = d->getBounds(d->parent());
    // Only the horizontal extent counts, and merely touching an edge is not inside.
    return bounds.x + bounds.width > getCameraLeft() && bounds.x < getCameraRight();
}

// The follow camera.

void ZWorld::addFollowCameraDisplay(const Ref<DisplayObject>& d, double followSpeed, double tween,
                                    bool isSetDefault) {
    guard("addFollowCameraDisplay:", [&] {
        if (!followDisplay) {
            followDisplay = make<MutilePersonCamera>(Ref(this));
            // Connected only when the camera is made, so further displays do not add the listener
            // again; removeAllFollowCameraDisplay undoes it.
            followDisplay->addEventListener(MutilePersonCamera::EVENT_MOVE,
                                            Function(this, &ZWorld::moveCameraHandle));
        }
        followDisplay->addDisplayObject(d, followSpeed, isSetDefault, tween);
    });
}

void ZWorld::removeFollowCameraDisplay(const Ref<DisplayObject>& d) {
    // A result of 0 tears the whole follow camera down, so that followDisplay is null again and
    // zooms take their path without a follower.
    if (followDisplay && followDisplay->removeDisplayObjec(d) == 0) removeAllFollowCameraDisplay();
}

Value ZWorld::removeAllFollowCameraDisplay() {
    const auto camera = std::exchange(followDisplay, nullptr);
    if (!camera) return nullptr;
    camera->removeEventListener(MutilePersonCamera::EVENT_MOVE, Function(this, &ZWorld::moveCameraHandle));
    return camera->removeAllFollowCameraDisplay();
}

void ZWorld::setAllFollowCameraDisplay(const Value& arr) {
    if (!arr.isList()) return;
    for (int i = arr.size() - 1; i >= 0; --i) {
        const Value record = arr[i];
        const auto actor = record.opt("zg").as<ZGameSprite>();
        // Records whose actor is missing, disposed or off the stage are passed over.
        if (!actor || !actor->stage() || actor->isDisposed()) continue;
        addFollowCameraDisplay(actor, kFollowSpeed, kFollowRamp, record.opt("isMainFollow").truthy());
    }
}

void ZWorld::flushCamera() {
    if (followDisplay) followDisplay->flushCamera();
}

bool ZWorld::getIsMainFollow(const Ref<DisplayObject>& d) const {
    return followDisplay && followDisplay->getIsMainFollow(d);
}

// The camera logic's reports. A move fans out to many listeners, so it is processed at most once a
// millisecond, and never inside its own processing: a section zoom that moves the camera again would
// otherwise recurse for as long as each round takes a millisecond or more.

void ZWorld::cameraMoveHandle(const Event&) {
    auto& facet = *camera_.operator->();
    const double now = ZSetTimeout::getNow();
    if (now == facet.lastMoveTime || facet.isProcessingMove) return;
    facet.lastMoveTime = now;
    // Resets the flag on each way out, even when a listener throws; left set, it would block later
    // moves for good.
    struct Processing {
        bool& flag;
        ~Processing() { flag = false; }
    };
    facet.isProcessingMove = true;
    const Processing processing{facet.isProcessingMove};

    dispatchEventWith(EVENT_CAMERA_MOVE, false, Value(zwc));
    Dust::checkDust();
    checkCameraSections();
    modityAroundSound();
}

void ZWorld::cameraScaleHandle(const Event&) {
    dispatchEventWith(EVENT_CAMERA_SCALE);
    // Without a follow camera flushCamera does nothing, so the flush matters only while
    // isFollowCamera holds.
    if (!followDisplay || followDisplay->isFollowCamera()) flushCamera();
}

}  // namespace quorin
