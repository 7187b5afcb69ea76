/*
 * Sums layers of gradient noise into a grey and an alpha level for each pixel. `fill` first works
 * out how many cells span the picture, then samples the layers through a `Lattice`. The slopes are
 * hashed from the seed, layer, channel and corner, so no table is stored and pixels do not depend
 * on each other.
 */
#include "platform/picture/Noise.h"

#include "platform/picture/Picture.h"
#include "platform/picture/Pixel.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// The twelfth layer is 2048 times as fine; 16384 cells times that still fits an int.
constexpr int kMaxOctaves = 12;

uint32_t scramble(uint32_t bits) {
    bits = (bits ^ bits >> 16) * 0x7FEB352D;
    bits = (bits ^ bits >> 15) * 0x846CA68B;
    return bits ^ bits >> 16;
}

/// One layer: a grid with a random slope at each corner, which repeats after `columns` by `rows` cells.
struct Lattice {
    double at(double x, double y) const {
        const int column = toInt(x);
        const int row = toInt(y);
        const auto fromCorner = [&](int right, int down) {
            // The remainder makes the last column's right corner the first column's left one, so
            // the grid joins itself.
            const uint32_t bits = scramble(scramble(seed + (column + right) % columns) + (row + down) % rows);
            const double slopeX = (bits & 0xFFFF) / 32767.5 - 1;
            const double slopeY = (bits >> 16) / 32767.5 - 1;
            return slopeX * (x - column - right) + slopeY * (y - row - down);
        };
        // Flat at both ends, so no creases show along the cell borders.
        const auto eased = [](double share) { return share * share * (3 - 2 * share); };
        const double across = eased(x - column);
        return std::lerp(std::lerp(fromCorner(0, 0), fromCorner(1, 0), across),
                         std::lerp(fromCorner(0, 1), fromCorner(1, 1), across), eased(y - row));
    }

    uint32_t seed;
    int columns;
    int rows;
};

}  // namespace

void Noise::fill(Picture& picture) const {
    const auto cellsIn = [this](int length, double base) {
        // 100 pixels at size 64 are 1.56 cells; stitched, they become 2 cells of 50, as only whole
        // cells repeat without a seam. Sizes below 1, and NaN, count as 1.
        const double cells = length / (base > 1 ? base : 1);
        return isStitched ? std::max(1.0, std::round(cells)) : cells;
    };
    const double columns = cellsIn(picture.width(), baseX);
    const double rows = cellsIn(picture.height(), baseY);

    const auto level = [&](int x, int y, uint32_t channel) {
        double sum = 0;
        for (int octave = 0; octave < std::min(octaves, kMaxOctaves); ++octave) {
            const int fineness = 1 << octave;
            const Lattice lattice{scramble(scramble(seed) + octave * 2 + channel),
                                  std::max(1, toInt(std::ceil(columns))) * fineness,
                                  std::max(1, toInt(std::ceil(rows))) * fineness};
            sum +=
                lattice.at(x * columns * fineness / picture.width(), y * rows * fineness / picture.height()) /
                fineness;
        }
        return pixel::toChannel((sum + 1) * 127.5);
    };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t grey = level(x, y, 0);
            picture.setPixel(x, y, pixel::pack(level(x, y, 1), grey, grey, grey));
        }
    }
}

}  // namespace quorin
