/*
 * Draws shapes, gradients and noise into pictures and compares single pixels and bounds with
 * values worked out by hand. A Drawing collects a path and its styles, and toPicture turns them
 * into pixels, optionally through a matrix. The gradient tests go through filledWith, and the
 * noise test fills a Picture directly.
 */
#include "platform/picture/Drawing.h"

#include <gtest/gtest.h>

#include "platform/picture/Noise.h"
#include "platform/picture/Pixel.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Takes the gradient by value, so a caller can change its own and fill again.
Ref<Picture> filledWith(Gradient gradient, int width, int height) {
    Drawing drawing;
    drawing.beginGradientFill(std::move(gradient));
    drawing.drawRect({0, 0, double(width), double(height)});
    return drawing.toPicture(width, height);
}

TEST(Drawing, EndingAFillClosesItAndItsOutline) {
    Drawing drawing;
    drawing.lineStyle(2, 0x00FFFF);
    drawing.beginFill(0x0000FF, 0.2);
    drawing.moveTo({5, 5});
    drawing.lineTo({25, 5});
    drawing.lineTo({25, 25});
    // The refused point must leave the path as it was: the next line still starts at (25, 5)'s
    // successor (25, 25), and the bounds below stay finite.
    EXPECT_THROW(drawing.lineTo({kNaN, 0}), Error);
    drawing.lineTo({5, 25});
    drawing.endFill();

    // The square from 5 to 25 grows by half the line width of 2 on each side, so it runs from 4 to
    // 26.
    EXPECT_EQ(drawing.bounds(), (Rect{4, 4, 22, 22}));
    const auto picture = drawing.toPicture(60, 60, Matrix::scaling(2, 2));
    EXPECT_THAT(picture, hasPixel(30, 30, 0x330000FF));
    // No line was drawn along the left side; endFill closes it. Doubled, that outline covers x 8
    // to 12, so 11 is on it and 7 is outside.
    EXPECT_THAT(picture, hasPixel(11, 30, 0xFF00FFFF));
    EXPECT_THAT(picture, hasPixel(7, 30, 0));

    drawing.clear();
    EXPECT_EQ(drawing.bounds(), Rect{});
}

TEST(Drawing, OneFillLeavesHolesAndCurvesAreBoundedByTheirPath) {
    Drawing drawing;
    drawing.beginFill(0xFF0000);
    drawing.drawCircle({50, 50}, 50);
    drawing.drawRect({40, 40, 20, 20});
    const auto picture = drawing.toPicture(100, 100);
    EXPECT_THAT(picture, hasPixel(50, 50, 0));
    // Pixel centre 16.5 is 33.5 from the middle on both axes, a distance of 47.4 and inside the
    // radius of 50; 13.5 gives 51.6.
    EXPECT_THAT(picture, hasPixel(16, 16, kRed));
    EXPECT_THAT(picture, hasPixel(13, 13, 0));

    drawing.clear();
    drawing.beginFill(0);
    drawing.moveTo({10, 0});
    drawing.curveTo({30, 40}, {50, 0});
    EXPECT_EQ(drawing.bounds().x, 10);
    // The control point lies at 40, but the curve itself reaches only half of that.
    EXPECT_NEAR(drawing.bounds().height, 20, 0.2);
}

TEST(Drawing, ALinearGradientSpreadsBeyondItsBox) {
    Gradient waves{.stops = {{0xFF0000, 1, 55}, {0x0000FF, 1, 200}},
                   .matrix = Gradient::box({0, 0, 8, 50}, kPi / 2)};
    struct Case {
        Gradient::Spread spread;
        uint32_t at52, at97;
    };
    for (const Case& c :
         {Case{Gradient::Spread::Pad, kBlue, kBlue}, Case{Gradient::Spread::Reflect, kBlue, kRed},
          Case{Gradient::Spread::Repeat, kRed, kBlue}}) {
        waves.spread = c.spread;
        const auto picture = filledWith(waves, 8, 100);
        EXPECT_THAT(picture, hasPixel(0, 2, kRed));
        // The centre of row 25 is at ratio 25.5 / 50 * 255 = 130, which is 0.52 of the way from 55
        // to 200, so red is 0x7B and blue 0x84.
        EXPECT_THAT(picture, hasPixel(7, 25, 0xFF7B0084, 4));
        // Row 52 is at 1.05 box lengths: Reflect reads it as 0.95 and Repeat as 0.05. Row 97, at
        // 1.95, is the other way round.
        EXPECT_THAT(picture, hasPixel(3, 52, c.at52));
        EXPECT_THAT(picture, hasPixel(3, 97, c.at97));
    }
    waves.mixesLight = true;
    // Mixing in linear light makes the middle brighter than mixing the stored values.
    EXPECT_THAT(filledWith(waves, 8, 100), hasPixel(7, 25, 0xFFB700BD, 4));
}

TEST(Drawing, ARadialGradientComesFromClipData) {
    const double scale = 200 / Gradient::kSide;
    const Value record = Value::record({
        {"type", "radial"},
        {"colors", Value::list({0, 0, 0})},
        {"alphas", Value::list({1, 1, 0})},
        {"ratios", Value::list({0, 150, 255})},
        {"matrix", Value::record({{"a", scale}, {"d", scale}, {"tx", 100}, {"ty", 100}})},
    });
    const auto picture = filledWith(Gradient::fromRecord(record), 200, 200);
    EXPECT_THAT(picture, hasPixel(100, 45, 0xFF000000));
    // 79.5 of the radius of 100 is ratio 203, halfway from 150 to 255, so half the alpha is left.
    EXPECT_THAT(picture, hasPixel(179, 100, 0x7F000000, 3));
    EXPECT_THAT(picture, hasPixel(10, 10, 0));

    record.set("focalPointRatio", 0.8);
    const auto shifted = filledWith(Gradient::fromRecord(record), 200, 200);
    // The focal point has moved to x = 180, so this pixel now takes the first, opaque stop.
    EXPECT_THAT(shifted, hasPixel(179, 100, 0xFF000000));
}

TEST(Noise, IsRepeatableVariedAndSeamless) {
    const auto made = [](uint32_t seed) {
        const auto picture = make<Picture>(150, 50);
        Noise{.baseX = 100, .baseY = 20, .octaves = 2, .seed = seed, .isStitched = true}.fill(*picture);
        return picture;
    };
    const auto picture = made(5);
    EXPECT_THAT(made(5), looksLike(picture));
    EXPECT_THAT(made(6), testing::Not(looksLike(picture, 20)));
    // The width of 150 is no multiple of baseX, yet the left and right edges have to meet.
    for (int y = 0; y < 50; ++y) {
        EXPECT_NEAR(pixel::alpha(picture->pixel(0, y)), pixel::alpha(picture->pixel(149, y)), 5);
    }
}

}  // namespace
}  // namespace quorin::test
