/*
 * Keeps a clip's scale, direction and size in step. The scale on screen is the product of three
 * factors, with the direction as the sign of its x part, and the setters of the factors all go
 * through setScale. Changes only mark the size as stale, and it is measured again when width or
 * height is next asked for.
 */
#include <cmath>

#include "movie/clip/ZClip.h"

namespace quorin {

// Factors 2, 0.5 and 1 give 1, and direction -1 makes scaleX -1. realScale_ keeps the product even
// where checkScale caps what is shown.
void ZClip::setScale(double scale) {
    scaleNum_ = scale;
    realScale_ = libScale_ * scaleNum_ * jScale_;
    setScaleX(realScale_ * direction_);
    setScaleY(realScale_);
    isModifyWH_ = true;
    dispatchEventWith(EVENT_RESIZE);
}

void ZClip::setLibScale(double scale) {
    libScale_ = scale;
    setScale(scaleNum_);
}

void ZClip::setJScale(double scale) {
    jScale_ = scale;
    setScale(scaleNum_);
}

void ZClip::cloneScale(const Ref<ZClip>& zm) {
    libScale_ = zm->libScale_;
    jScale_ = zm->jScale_;
    setScale(zm->scaleNum_);
}

void ZClip::setDirection(int direction) {
    direction_ = direction;
    // Taking the absolute value first makes a repeated call harmless: -0.5 with direction 1 gives
    // 0.5, and again 0.5.
    setScaleX(std::abs(scaleX()) * direction);
}

void ZClip::turnDirection(bool /*isForce*/) {
    setDirection(-direction_);
}

double ZClip::checkScale(double scale) const {
    return forceMaxScale && scale > maxEffectScale && !isActor() ? maxEffectScale : scale;
}

void ZClip::setScaleX(double scale) {
    ZSprite::setScaleX(checkScale(scale));
    isModifyWH_ = true;
}

void ZClip::setScaleY(double scale) {
    ZSprite::setScaleY(checkScale(scale));
    isModifyWH_ = true;
}

void ZClip::setTransformationMatrix(const Matrix& matrix) {
    // Compares with the matrix given last, not with the current state, so a scale or position set
    // since then stays.
    if (catchMatrix_ == matrix) return;

    catchMatrix_ = matrix;
    isModifyWH_ = true;
    ZSprite::setTransformationMatrix(matrix);
}

double ZClip::width() const {
    measure();
    return measuredW_;
}

double ZClip::height() const {
    measure();
    return measuredH_;
}

void ZClip::measure() const {
    if (!isModifyWH_) return;

    isModifyWH_ = false;
    const Rect box = bounds();
    // Infinite bounds are passed over, and the last finite size stands.
    if (!std::isinf(box.width)) measuredW_ = box.width;
    if (!std::isinf(box.height)) measuredH_ = box.height;
}

Ref<ZClip> ZClip::parentClip() const {
    return parent().as<ZClip>();
}

void ZClip::flushWH() {
    isModifyWH_ = true;
    for (auto outer = parent(); outer; outer = outer->parent())
        if (const auto clip = outer.as<ZClip>()) clip->isModifyWH_ = true;
}

double ZClip::moveR() {
    // Worked out once, while still NaN: a matrix with negative d adds half a turn.
    if (isNaN(addMoveR_)) addMoveR_ = transformationMatrix().d < 0 ? kPi : 0;
    return rotation() + addMoveR_;
}

double ZClip::formatPix(double num) const {
    return num * libObj_.opt("inputScale").numberOr(1);
}

}  // namespace quorin
