/*
 * Lends a surface from the device's spares to a layer for its lifetime, and converts between stage
 * points and the layer's pixels.
 */
#include "platform/gpu/device/Layer.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/device/Device.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorin {
namespace {

int steppedSize(double pixels) {
    // What is a whole number of steps but for rounding does not take one more.
    const long steps = std::lround(std::ceil(pixels / Layer::kSizeStep - 1e-6));
    return static_cast<int>(std::max(1L, steps)) * Layer::kSizeStep;
}

}  // namespace

Layer::Layer(int width, int height, const Rect& area)
    : surface_(GpuContext::device().borrow(width, height)), area_(area) {}

// The swap leaves the old surface with `other`, whose destructor gives it back.
Layer& Layer::operator=(Layer&& other) noexcept {
    std::swap(surface_, other.surface_);
    std::swap(area_, other.area_);
    return *this;
}

Layer::~Layer() {
    if (surface_) GpuContext::device().giveBack(std::move(surface_));
}

Layer Layer::covering(const Rect& part, Point density) {
    const int width = steppedSize(part.width * density.x);
    const int height = steppedSize(part.height * density.y);
    // The area grows with the rounding to keep the density exact: 50 points at density 2 need 100
    // pixels, get 128, and so cover 64 points.
    Layer layer(width, height, {part.x, part.y, width / density.x, height / density.y});
    layer.surface().clear(0);
    return layer;
}

Rect Layer::shareOf(const Rect& points) const {
    return {(points.x - area_.x) / area_.width, (points.y - area_.y) / area_.height,
            points.width / area_.width, points.height / area_.height};
}

}  // namespace quorin
