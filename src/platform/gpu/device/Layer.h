#pragma once

#include "platform/gpu/device/Surface.h"
#include "platform/gpu/device/Target.h"

#include <memory>

namespace quorin {

/// A scratch picture of an area of the stage, borrowed from the device for a mask or a filter.
class Layer {
public:
    /// Layers come in multiples of this many pixels, so that a display whose size changes from frame to
    /// frame gets the same surfaces again, and so that halving one is exact.
    static constexpr int kSizeStep = 32;

    /// Its pixels are whatever the last borrower left.
    Layer(int width, int height, const Rect& area);
    Layer(Layer&&) = default;
    Layer& operator=(Layer&& other) noexcept;
    ~Layer();

    /// A transparent layer from the top-left corner of `part` that covers at least that, at
    /// `density` pixels to a point.
    static Layer covering(const Rect& part, Point density);

    Surface& surface() const { return *surface_; }
    const Rect& area() const { return area_; }
    Target target() const { return Target::whole(*surface_, area_); }
    /// Where `points` lies in it, from 0 to 1 on both axes.
    Rect shareOf(const Rect& points) const;

private:
    std::unique_ptr<Surface> surface_;
    Rect area_;
};

}  // namespace quorin
