/*
 * Works blurs, glows and shadows into a picture's pixels in place. A filter copies a channel into
 * a `Plane` of floats, blurs it there, and then either writes it back or uses it as the coverage
 * of a halo. `RasterShadow` runs the glow's `apply` and only changes its offset and whether the
 * picture is hidden. The picture does not grow, so it needs a margin of `reach()` beforehand to
 * keep the whole effect.
 */
#include "platform/picture/RasterFilter.h"

#include "platform/picture/Picture.h"
#include "platform/picture/Pixel.h"
#include "runtime/ClassInfo.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// No constructor is registered for this one, since the class is abstract.
const auto kFilterClass = defineClass<RasterFilter>("picture.RasterFilter")
                              .field("blurX", &RasterFilter::blurX)
                              .field("blurY", &RasterFilter::blurY)
                              .field("quality", &RasterFilter::quality);

const auto kBlurClass = defineClass<RasterBlur, RasterFilter>("picture.RasterBlur").constructor<>();

const auto kGlowClass = defineClass<RasterGlow, RasterFilter>("picture.RasterGlow")
                            .constructor<>()
                            .field("color", &RasterGlow::color)
                            .field("alpha", &RasterGlow::alpha)
                            .field("strength", &RasterGlow::strength)
                            .field("inner", &RasterGlow::inner)
                            .field("knockout", &RasterGlow::knockout);

const auto kShadowClass = defineClass<RasterShadow, RasterGlow>("picture.RasterShadow")
                              .constructor<>()
                              .field("distance", &RasterShadow::distance)
                              .field("angle", &RasterShadow::angle)
                              .field("hideObject", &RasterShadow::hideObject);

constexpr double kLongest = 255;
constexpr int kMaxPasses = 15;

// NaN fails the comparison and gives 0, as negative numbers do; infinity gives `highest`.
double limited(double number, double highest) {
    return number > 0 ? std::min(number, highest) : 0;
}

/// How far a box of that size reaches beyond its middle pixel.
double radiusOf(double blur, double scale = 1) {
    // The middle pixel takes 1 of the box's size and the rest is split between the sides: a blur
    // of 4 gives 1.5. A scaled size of 1 or less gives 0, which means no blur. The limit applies
    // before the scale, so the box may exceed 255 pixels.
    return std::max(0.0, (limited(blur, kLongest) * scale - 1) / 2);
}

int passesOf(const RasterFilter& filter) {
    return std::clamp(filter.quality, 0, kMaxPasses);
}

/// One channel of a picture, with nothing beyond its edges.
class Plane {
public:
    // `shift` selects the channel: 24 for alpha, 16 for red, 8 for green, 0 for blue. Levels are
    // kept as floats so that repeated passes do not round to whole levels each time.
    Plane(const Picture& picture, int shift)
        : width_(picture.width()), height_(picture.height()), levels_(picture.pixels().size()) {
        const uint32_t* from = picture.row(0);
        for (float *to = levels_.data(), *const end = to + levels_.size(); to != end; ++to) {
            *to = *from++ >> shift & 0xFF;
        }
    }

    void blur(const RasterFilter& filter, double scale) {
        for (int pass = passesOf(filter); pass > 0; --pass) {
            // Rows first, then columns: the second call swaps the strides, so that one line is a
            // column whose pixels lie `width_` apart.
            blurLines(height_, width_, width_, 1, radiusOf(filter.blurX, scale));
            blurLines(width_, 1, height_, width_, radiusOf(filter.blurY, scale));
        }
    }

    float at(int x, int y) const {
        return x >= 0 && x < width_ && y >= 0 && y < height_ ? levels_.data()[y * width_ + x] : 0;
    }

private:
    /// A running sum, so the cost does not grow with the radius. The box's two end pixels count in part.
    void blurLines(int lines, int lineStride, int length, int stride, double radius) {
        // Written as a negation so that NaN leaves the line alone too.
        if (!(radius > 0)) return;
        const int whole = toInt(radius);
        const double part = radius - whole;
        const double weight = 1 / (2 * radius + 1);
        // Leaves `whole + 1` zeros on both sides of the line. The box can then slide past the ends
        // without bounds checks, and what it finds there counts as transparent.
        std::vector<float> padded(length + 2 * (whole + 1));
        float* const in = padded.data() + whole + 1;

        for (int line = 0; line < lines; ++line) {
            float* const out = levels_.data() + line * lineStride;
            // The loop below overwrites the line while it still needs the old levels, so it reads
            // from this copy.
            for (int i = 0; i < length; ++i) in[i] = out[i * stride];
            double sum = 0;
            // One pixel short of the first box on purpose: the first step below adds `in[whole]`
            // and subtracts a padding zero.
            for (int i = 0; i < whole; ++i) sum += in[i];
            for (int i = 0; i < length; ++i) {
                sum += double(in[i + whole]) - in[i - whole - 1];
                // A radius of 1.5 has `whole` 1, `part` 0.5 and `weight` 1/4. A lone level of 200
                // then spreads to 25, 50, 50, 50, 25, which adds up to 200 again.
                out[i * stride] = (sum + part * (in[i - whole - 1] + in[i + whole + 1])) * weight;
            }
        }
    }

    int width_;
    int height_;
    std::vector<float> levels_;
};

}  // namespace

Ref<RasterFilter> RasterFilter::create(std::string_view className) {
    // Without a separator the search gives `npos`, and adding 1 wraps it to 0, so the whole name
    // is kept.
    const std::string_view kind = className.substr(className.find_last_of(".:") + 1);
    if (kind == "GlowFilter") return make<RasterGlow>();
    if (kind == "DropShadowFilter") return make<RasterShadow>();
    if (kind == "BlurFilter") return make<RasterBlur>();
    return nullptr;
}

Point RasterFilter::reach() const {
    // Each pass can spread a pixel by half the box, with half a pixel more for rounding. A blur of
    // 4 gives 2.5 for one pass and 7.5 for three.
    return Point{limited(blurX, kLongest) + 1, limited(blurY, kLongest) + 1} * (passesOf(*this) / 2.0);
}

void RasterBlur::apply(Picture& picture, double scale) const {
    // Alpha goes first, since no premultiplied channel may end up above it.
    for (const int shift : {24, 16, 8, 0}) {
        Plane plane(picture, shift);
        plane.blur(*this, scale);
        for (int y = 0; y < picture.height(); ++y) {
            uint32_t* const row = picture.row(y);
            for (int x = 0; x < picture.width(); ++x) {
                // Alpha has already been blurred and written back when the colours are handled, so
                // this reads the new value.
                const uint32_t highest = shift == 24 ? 255 : pixel::alpha(row[x]);
                row[x] = (row[x] & ~(0xFFu << shift)) | std::min(pixel::toChannel(plane.at(x, y)), highest)
                                                            << shift;
            }
        }
    }
}

RasterGlow::RasterGlow(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality)
    : color(color), alpha(alpha), strength(strength) {
    // Inherited fields cannot stand in the initialiser list, and `this->` tells them from the
    // parameters of the same names.
    this->blurX = blurX;
    this->blurY = blurY;
    this->quality = quality;
}

void RasterGlow::apply(Picture& picture, double scale) const {
    // Copied before any pixel is written, so the halo is built from the original alpha throughout.
    Plane coverage(picture, 24);
    coverage.blur(*this, scale);
    const int dx = toInt(std::round(offset().x * scale));
    const int dy = toInt(std::round(offset().y * scale));
    // The halo at full coverage, premultiplied. Red 0xFF0000 at an alpha of 0.5 gives 0x80800000;
    // a top byte in `color` is overridden.
    const uint32_t full = pixel::faded(color | pixel::kOpaque, pixel::toChannel(alpha * 255));
    const double gain = limited(strength, kLongest);
    const bool isHidden = hidesPicture();

    for (int y = 0; y < picture.height(); ++y) {
        uint32_t* const row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const float level = coverage.at(x - dx, y - dy);
            // `toChannel` caps the product: at strength 2 a level of 100 becomes 200, and one of
            // 200 becomes 255. An inner halo uses the inverse, so it is strongest where coverage
            // is thin.
            const uint32_t halo = pixel::faded(full, pixel::toChannel((inner ? 255 - level : level) * gain));
            const uint32_t own = row[x];
            if (inner) {
                // The halo is cut to the picture's own alpha and the picture is dimmed by the
                // halo's. Together they keep the alpha: an opaque pixel under a halo of 100 gives
                // 100 + 155 = 255.
                const uint32_t rest = knockout || isHidden ? 0 : pixel::faded(own, 255 - pixel::alpha(halo));
                row[x] = pixel::faded(halo, pixel::alpha(own)) + rest;
            } else if (knockout) {
                row[x] = pixel::faded(halo, 255 - pixel::alpha(own));
            } else {
                row[x] = isHidden || !own ? halo : pixel::over(own, halo);
            }
        }
    }
}

Point RasterShadow::reach() const {
    // The absolute offset is added because the reach has no direction.
    return RasterGlow::reach() + Point{std::abs(offset().x), std::abs(offset().y)};
}

Point RasterShadow::offset() const {
    // A distance of 4 at 45 degrees moves about 2.83 each way, which `apply` rounds to 3 pixels at
    // scale 1. An infinite distance is clamped, while an angle that is not finite gives no offset.
    if (isNaN(distance) || !std::isfinite(angle)) return {};
    return Point::polar(std::clamp(distance, -kLongest, kLongest), toRadians(angle));
}

}  // namespace quorin
