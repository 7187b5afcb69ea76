/*
 * Turns float levels into 16-bit samples, and times in milliseconds into counts of samples.
 */
#include "platform/audio/Sample.h"

#include <algorithm>
#include <cmath>

#include "runtime/Number.h"

namespace quorin {
namespace {

int16_t quantize(float level) {
    // `std::clamp` lets a NaN through, and `std::lrint` has no defined result for one.
    if (std::isnan(level)) return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(level, -1.0f, 1.0f) * Sample::kFullScale));
}

}  // namespace

Sample Sample::of(float left, float right) {
    return {quantize(left), quantize(right)};
}

int64_t samplesIn(double milliseconds) {
    return std::max<int64_t>(0, toInt64(std::round(milliseconds * kSampleRate / 1000)));
}

}  // namespace quorin
