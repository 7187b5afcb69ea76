/*
 * Turns a wanted centre point and scale into the position of the map clip. ShowMapLogic keeps the
 * wanted point in cx and cy, and its cameraTo hands it to MapCamera, which works out the clip's
 * goal and then jumps there or lets the animation clock ease toward it. Either way
 * EVENT_CAMERA_MOVE goes out after the clip has its new place.
 */
#include "logic/stage/map/MapCamera.h"

#include <cmath>

#include "logic/stage/ShowMapLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kMinNum = 3;

/// The map's size on screen, from its child "bg", which lies at the clip's origin.
Point mapSize(const Ref<ZClip>& zm) {
    // Without a "bg" the size is zero, so cameraTo applies no right or bottom limit.
    const auto bg = zm->getChildByName("bg");
    if (!bg) return {0, 0};
    return {bg->width() * zm->scaleX(), bg->height() * zm->scaleY()};
}

}  // namespace

void MapCamera::construct(ShowMapLogic* sml) {
    sml_ = sml;
    minNum = kMinNum * Util::powerScale;
}

void MapCamera::dispose() {
    AnimationClock::remove(this);
    Object::dispose();
}

void MapCamera::cameraTo(double x, double y, double moveSpeed) {
    const auto map = sml_.lock();
    if (!map || !map->zm) return;
    const auto& zm = map->zm;
    tox = -x * zm->scaleX() + std::floor(Util::stageW / 2);
    toy = -y * zm->scaleY() + std::floor(Util::stageH / 2);
    const Point size = mapSize(zm);
    // With a stage 1000 wide and a map 3000 wide on screen, x = 2900 at scale 1 gives -2400, which
    // is held at -2000 so that the right edge meets the stage. A map narrower than the stage gets
    // only the left limit.
    if (tox > 0) {
        tox = 0;
    } else if (size.x >= Util::stageW) {
        tox = std::max(tox, -(size.x - Util::stageW));
    }
    if (toy > 0) {
        toy = 0;
    } else if (size.y >= Util::stageH) {
        toy = std::max(toy, Util::stageH - size.y);
    }
    if (moveSpeed == 1) {
        AnimationClock::remove(this);
        zm->setX(tox);
        zm->setY(toy);
        map->dispatchEventWith(ShowMapLogic::EVENT_CAMERA_MOVE);
        return;
    }
    speed = moveSpeed;
    AnimationClock::add(this);
}

void MapCamera::advanceTime(double) {
    const auto map = sml_.lock();
    if (!map || !map->zm) {
        AnimationClock::remove(this);
        return;
    }
    const auto& zm = map->zm;
    zm->setX(zm->x() + (tox - zm->x()) * speed);
    zm->setY(zm->y() + (toy - zm->y()) * speed);
    // A share of the remaining way shrinks without reaching the goal, so the last bit is snapped.
    if (std::abs(zm->x() - tox) < minNum && std::abs(zm->y() - toy) < minNum) {
        zm->setX(tox);
        zm->setY(toy);
        AnimationClock::remove(this);
    }
    map->dispatchEventWith(ShowMapLogic::EVENT_CAMERA_MOVE);
}

// The map's side of the camera.

void ShowMapLogic::cameraTo(double x, double y, double speed) {
    cx = x;
    cy = y;
    if (camera) camera->cameraTo(x, y, speed);
}

void ShowMapLogic::setCameraX(double x) {
    cx = x;
}

void ShowMapLogic::setCameraY(double y) {
    cy = y;
}

double ShowMapLogic::cameraScale() const {
    return zm ? zm->scale() : 1;
}

void ShowMapLogic::setCameraScale(double scale) {
    if (!isIn || !zm) return;
    zm->setScale(scale);
    // Scaling shifts what lies at the screen centre, so the stored point is placed again, with
    // edge limits worked out for the new size.
    cameraTo(cx, cy);
}

void ShowMapLogic::cameraTweenTo(double x, double y, double time, double s, const Function& finFun) {
    // Two running tweens would both write cx and cy.
    Tween::cancel(cameraTween_);
    const Ref<ShowMapLogic> self = this;
    cameraTween_ = make<Tween>(Value(this), time, TweenOptions{.transition = "easeOut"});
    if (!std::isnan(s)) cameraTween_->animate("cameraScale", s);
    cameraTween_->animate("cx", x);
    cameraTween_->animate("cy", y);
    cameraTween_->onUpdate = [self] { self->cameraTo(self->cx, self->cy); };
    cameraTween_->onComplete = [finFun] {
        if (finFun) finFun();
    };
    cameraTween_->start();
}

}  // namespace quorin
