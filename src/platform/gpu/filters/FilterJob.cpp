#include "platform/gpu/filters/FilterJob.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/device/Device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace quorin {
namespace {

/// Thirteen pixels in seven reads: the smoothing of each outer read weighs two neighbours.
constexpr const char* kBlurShader = R"(
uniform vec4 stride;
uniform vec4 weights;
uniform vec4 offsets;
vec4 pair(float offset) {
    return texture(source, at + stride.xy * offset) + texture(source, at - stride.xy * offset);
}
void main() {
    result = texture(source, at) * weights.x + pair(offsets.y) * weights.y + pair(offsets.z) * weights.z +
             pair(offsets.w) * weights.w;
})";

/// The deviation in pixels that those thirteen can do justice to. A wider blur works on a smaller picture.
constexpr double kWidestDeviation = 2.5;
/// Below this, neighbours would get less than one level of a pixel's colour.
constexpr double kFaintestDeviation = 0.3;
/// The blur that shrinking a picture and stretching it again adds, as a variance in the small pixels.
constexpr double kResamplingVariance = 0.25;

/// The plan for one axis of a blur.
struct Axis {
    int pixels;
    double deviation;
    bool shrunk = false;

    /// Halves the picture along this axis when the blur is too wide for it.
    bool shrink() {
        if (!(deviation > kWidestDeviation) || pixels % 2 != 0) return false;
        pixels /= 2;
        deviation /= 2;
        return shrunk = true;
    }

    double remainingDeviation() const {
        const double left = shrunk ? std::sqrt(deviation * deviation - kResamplingVariance) : deviation;
        return std::min(left, 2 * kWidestDeviation);
    }
};

}  // namespace

FilterJob::FilterJob(const Layer& input, const Rect& content, std::function<Rect()> displayBounds)
    : area_(input.area()),
      width_(input.surface().width()),
      height_(input.surface().height()),
      content_(content),
      displayBounds_(std::move(displayBounds)) {}

const Program& FilterJob::prepare(const char* fragmentShader, const Surface* second) const {
    Device& device = GpuContext::device();
    device.batcher().setSecondTexture(second ? second->texture() : 0);
    const Program& program = device.program(fragmentShader);
    program.use();
    return program;
}

Layer FilterJob::run(const Program& program, const Layer& input) const {
    return run(program, input, width_, height_);
}

Layer FilterJob::run(const Program& program, const Layer& input, int width, int height) const {
    Layer output(width, height, area_);
    Batcher& batcher = GpuContext::device().batcher();
    batcher.setTarget(output.target());
    batcher.addRect({&program, input.surface().texture(), true, BlendMode::NONE.factors()}, area_);
    batcher.setTarget({});
    return output;
}

Layer FilterJob::blur(const Layer& input, double deviationX, double deviationY) const {
    const Surface& surface = input.surface();
    Axis x{surface.width(), deviationX * surface.width() / area_.width};
    Axis y{surface.height(), deviationY * surface.height() / area_.height};
    const Program& copy = *GpuContext::device().material(&surface, {}).program;

    std::optional<Layer> output;
    const auto latest = [&]() -> const Layer& { return output ? *output : input; };
    while (true) {
        const bool narrower = x.shrink();
        const bool lower = y.shrink();
        if (!narrower && !lower) break;
        output = run(copy, latest(), x.pixels, y.pixels);
    }
    if (x.deviation > kFaintestDeviation) {
        output = blurAlong(latest(), {1.0 / x.pixels, 0}, x.remainingDeviation());
    }
    if (y.deviation > kFaintestDeviation) {
        output = blurAlong(latest(), {0, 1.0 / y.pixels}, y.remainingDeviation());
    }
    return output ? std::move(*output) : run(copy, input);
}

Layer FilterJob::blurAlong(const Layer& input, Point step, double deviation) const {
    const auto bell = [deviation](int pixel) {
        return std::exp(-pixel * pixel / (2 * deviation * deviation));
    };
    std::array<double, 4> weights{1};
    std::array<double, 4> offsets{};
    double total = 1;
    for (int read = 1; read < 4; ++read) {
        const int inner = 2 * read - 1;
        weights[read] = bell(inner) + bell(inner + 1);
        offsets[read] = inner + bell(inner + 1) / weights[read];
        total += 2 * weights[read];
    }

    const Program& program = prepare(kBlurShader);
    program.set("stride", step.x, step.y);
    program.set("weights", weights[0] / total, weights[1] / total, weights[2] / total, weights[3] / total);
    program.set("offsets", offsets[0], offsets[1], offsets[2], offsets[3]);
    return run(program, input, input.surface().width(), input.surface().height());
}

}  // namespace quorin
