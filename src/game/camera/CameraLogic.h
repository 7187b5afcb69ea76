#pragma once

#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/time/AnimationClock.h"
#include "runtime/Event.h"

namespace quorin {

class TouchEvent;
class ZWorld;

/// The motor of the world camera: it moves and zooms one display, the world's content, towards pending
/// targets for its x, its y and its scale, each reached by easing (a fraction of the rest per frame) or by
/// steps (equal steps over a number of frames). It keeps the content inside bounds that let the view show
/// nothing outside the camera area, reports every step, and says when everything has arrived. It also pans
/// by touch drag and zooms by mouse wheel, and tells the visible part of the world.
///
/// The positions that it is given are the content's own x and y, where its pivot lands in view pixels.
/// It is on the animation clock only while a target is pending.
class CameraLogic : public EventDispatcher, public Animatable {
public:
    /// The moved display; after every step and every bounds computation.
    static constexpr Key EVENT_CAMERA_MOVE = "cameraMove";
    /// After every zoom step.
    static constexpr Key EVENT_CAMERA_SCALE = "cameraScale";
    /// When x, y and scale have all arrived.
    static constexpr Key EVENT_CAMERA_FIN = "EVENT_CAMERA_FIN";
    /// When a touch drag passes its threshold.
    static constexpr Key EVENT_CAMERA_START_DRAG = "EVENT_CAMERA_START_DRAG";

    void construct(const Ref<DisplayObject>& d);
    void dispose() override;

    /// The view's size in pixels, and the camera area: its width, height, and how far it reaches above and
    /// below world y 0. `cameraUpdateFun(maxLeft, maxRight, maxUp, maxDown)` hears of every new bounds.
    void resize(double _w, double _h, double stageWidth, double stageHeight, double stageUp, double stageDown,
                const Function& cameraUpdateFun);
    /// Limits the horizontal range to `left` .. `left + stageWidth`.
    void updateMaxRightLeft(double left, double stageWidth);
    /// NaN leaves an axis idle and drops its pending target. A `moveNum` of frames steps the move.
    void moveTo(double x, double y, double moveSpeed = 0.2, double scale = kNaN, int moveNum = 0);
    /// Zooms while moving to (tx, ty); `moveTime` ms steps both.
    void cameraScale(double _cs, double tx, double ty, double cameraTime = 0.05, double moveSpeed = 0.2,
                     double moveTime = kNaN);
    /// Added to every later target; NaN keeps the present one.
    void cameraDeviation(double x = kNaN, double y = kNaN);
    /// One step of `time` seconds.
    void advanceTime(double time) override;
    /// Forgets the view's cached edges and reports a move.
    void cameraMove();
    /// Leaves the clock; the targets stay.
    void stop();
    /// Lets a touch drag pan the content; with a world, the mouse wheel zooms too.
    void touchStart(const Ref<ZWorld>& zw = nullptr);

    /// The pending targets; NaN when idle.
    double cameraX() const { return targetX_; }
    double cameraY() const { return targetY_; }
    /// The view, in the content's coordinates.
    Point cameraPoint() const;
    double left() const;
    double right() const;
    double top() const;
    double bottom() const;
    double cameraWidth() const;
    double cameraHeight() const;

    /// The last scale asked for, after the least zoom.
    double cameraScaleNum = 1;
    /// The least zoom at which the camera area fills the view.
    double minCameraScale = 0;
    /// The range of the content's x and y.
    double maxLeft = 0;
    double maxRight = 0;
    double maxUp = 0;
    double maxDown = 0;

private:
    struct ViewCache {
        std::optional<Point> point;
        std::optional<double> left, right, top, bottom, width, height;
    };

    void computeBounds();
    void clampPosition();
    void clampTargets();
    void reissueScaleMove();
    bool stepAxis(double& value, double& target, double& speed);
    void stepScale(double f);
    void completeZoom();
    void join();
    void touchHandle(const Event& event);
    void wheelHandle(const Event& event);
    double halfStageW() const;
    double halfStageH() const;

    Ref<DisplayObject> d_;
    double targetX_ = kNaN;
    double targetY_ = kNaN;
    double targetScale_ = kNaN;
    double moveSpeed_ = 0.2;
    double speedX_ = kNaN;
    double speedY_ = kNaN;
    double speedS_ = kNaN;
    double cameraTime_ = 0.05;
    double cdx_ = 0;
    double cdy_ = 0;
    double scaleToX_ = kNaN;
    double scaleToY_ = kNaN;
    double scaleMoveSpeed_ = 0.2;
    double scaleMoveTime_ = kNaN;
    double startScaleMoveTime_ = kNaN;
    double w_ = 0;
    double h_ = 0;
    double stageWidth_ = 0;
    double stageHeight_ = 0;
    double stageUp_ = 0;
    double stageDown_ = 0;
    double sleft_ = 0;
    Function cameraUpdateFun_;
    /// The screen's size, copied at construction.
    double stageW_ = 0;
    double setageH_ = 0;
    /// Wall clock of the last immediate step.
    double lastImmediateStep_ = kNaN;
    bool isOnClock_ = false;
    mutable ViewCache cache_;

    // The drag, in whole pixels.
    bool isTouchArmed_ = false;
    bool isBegin = false;
    bool isStartMove = false;
    double beginX = 0;
    double beginY = 0;
    double srcX = 0;
    double srcY = 0;
    Ref<ZWorld> touchStartZW;
    Function wheelListener_;
};

}  // namespace quorin
