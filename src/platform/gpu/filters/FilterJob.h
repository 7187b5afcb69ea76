#pragma once

#include "platform/gpu/device/Layer.h"
#include "platform/gpu/device/Program.h"

#include <functional>

namespace quorin {

/// One display's way through its filter: where the picture lies, and the passes that a filter is made of.
/// All its layers cover the same area, though a blurred one does so with fewer pixels.
class FilterJob {
public:
    FilterJob(const Layer& input, const Rect& content, std::function<Rect()> displayBounds);

    /// In the points of the stage.
    const Rect& area() const { return area_; }
    /// The part of the stage that the display drew on.
    const Rect& content() const { return content_; }
    /// The display's bounds on the stage, with what is hidden or out of sight.
    Rect displayBounds() const { return displayBounds_(); }

    /// Makes a shader ready for its uniforms. `second` is for its sampler of that name.
    const Program& prepare(const char* fragmentShader, const Surface* second = nullptr) const;
    /// Draws `input` through a prepared shader.
    Layer run(const Program& program, const Layer& input) const;
    /// A Gaussian blur with these standard deviations, in points.
    Layer blur(const Layer& input, double deviationX, double deviationY) const;
    /// How far that blur spreads a pixel.
    static double blurReach(double deviation) { return deviation > 0 ? 3 * deviation : 0; }

private:
    Layer run(const Program& program, const Layer& input, int width, int height) const;
    Layer blurAlong(const Layer& input, Point step, double deviation) const;

    Rect area_;
    int width_;
    int height_;
    Rect content_;
    std::function<Rect()> displayBounds_;
};

}  // namespace quorin
