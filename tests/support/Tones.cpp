/*
 * Makes a stereo sine and measures the level of a recorded one.
 */
#include "support/Tones.h"

#include <cmath>

#include "runtime/Number.h"

namespace quorin::test {

std::vector<Sample> tone(double milliseconds, float left, float right) {
    std::vector<Sample> samples;
    for (int64_t i = 0; i < samplesIn(milliseconds); ++i) {
        // The sine repeats every 2 ms and first peaks at 0.5 ms.
        const auto wave = static_cast<float>(std::sin(kPi * millisecondsOf(i)));
        samples.push_back(Sample::of(wave * left, wave * right));
    }
    return samples;
}

double levelOf(std::span<const Sample> samples, int16_t Sample::*side, double from, double to) {
    // NaN fails every ordinary comparison, so a recording that is too short cannot pass for a
    // quiet one.
    if (samplesIn(to) > std::ssize(samples)) return kNaN;

    double squares = 0;
    for (int64_t i = samplesIn(from); i < samplesIn(to); ++i) {
        squares += std::pow(samples[i].*side / Sample::kFullScale, 2);
    }
    // A sine's mean square is half its squared peak: a peak of 0.5 gives 0.125, and the root of 2
    // * 0.125 is 0.5 again.
    return std::sqrt(2 * squares / samplesIn(to - from));
}

}  // namespace quorin::test
