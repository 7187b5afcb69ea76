#pragma once

#include <span>
#include <vector>

#include "platform/audio/Sample.h"

/// For tests of what is heard: encode a tone with `MediaWriter`, and measure what `AudioDevice` recorded.
namespace quorin::test {

/// A 500 Hz sine with these peak levels on the two sides.
std::vector<Sample> tone(double milliseconds, float left, float right);

/// The level, 0 to 1, of a sine as loud as one side of `samples` is between two times in milliseconds.
double levelOf(std::span<const Sample> samples, int16_t Sample::*side, double from, double to);

}  // namespace quorin::test
