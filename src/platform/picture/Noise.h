#pragma once

#include <cstdint>

namespace quorin {

class Picture;

/// Cloudy fractal Perlin noise. The same settings always give the same picture.
struct Noise {
    /// Replaces the picture's pixels with grey noise, whose alpha is another noise.
    void fill(Picture& picture) const;

    /// The size in pixels of the coarsest features.
    double baseX = 64;
    double baseY = 64;
    /// The number of layers, each twice as fine and half as strong as the last.
    int octaves = 1;
    uint32_t seed = 0;
    /// Adjusts the sizes so that copies of the picture join without a seam.
    bool isStitched = false;
};

}  // namespace quorin
