#pragma once

#include <cstdint>

namespace quorin {

/// All sound is decoded to, and mixed at, this many samples a second.
inline constexpr int kSampleRate = 48'000;

/// One instant of stereo sound.
struct Sample {
    static constexpr float kFullScale = 32767;

    /// From levels between -1 and 1; what lies beyond is clipped.
    static Sample of(float left, float right);

    bool operator==(const Sample&) const = default;

    int16_t left = 0;
    int16_t right = 0;
};

/// The nearest sample to a time in milliseconds; 0 for a time that is negative or not given.
int64_t samplesIn(double milliseconds);

constexpr double millisecondsOf(int64_t samples) {
    return static_cast<double>(samples) * 1000 / kSampleRate;
}

}  // namespace quorin
