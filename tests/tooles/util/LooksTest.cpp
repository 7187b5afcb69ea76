/*
 * Feeds loosely typed designer data to the Util helpers and checks the colours, blend modes,
 * filters, particle records and drawings that come out, then does the same for the helpers that
 * crop, resize and generate pictures. Helpers that return data are compared by value, and those
 * that paint are sampled pixel by pixel. Each case builds its own input.
 */
#include "tooles/util/Looks.h"

#include "movie/display/ZShap.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/RasterFilter.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/Drawings.h"
#include "tooles/util/Pictures.h"

namespace quorin {
namespace {

using test::hasPixel;
using LooksTest = test::EngineTest;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

TEST_F(LooksTest, Colours) {
    // The last value is the decimal number 123456, yet it must give 0x123456: its digits are read
    // as hexadecimal, like the text without a prefix.
    for (const Value& text : {Value(" #123456 "), Value("0x123456"), Value("123456"), Value(123456)}) {
        EXPECT_EQ(Util::formatColor(text), 0x123456) << text.toText();
    }
    // Unreadable text gives NaN, and so does an upper-case prefix; null alone means white.
    for (const char* text : {"0X123456", "red", ""}) EXPECT_TRUE(isNaN(Util::formatColor(text))) << text;
    EXPECT_EQ(Util::formatColor(nullptr), 0xFFFFFF);

    // Fractions are dropped, not rounded: 255.9 becomes 255 (FF) and 1.5 becomes 1. Rounding up
    // would give 256, too much for one channel.
    EXPECT_EQ(Util::RGBToColor(255.9, 2, 1.5), 0xFF0201u);
    // The top byte is ignored: 9A, F0 and 83 are 154, 240 and 131.
    EXPECT_EQ(Util::colorToRGB(0xFF9AF083), (RGB{154, 240, 131}));
    EXPECT_FALSE(Util::colorToRGB(kNaN));
}

TEST_F(LooksTest, OnlyAPairOfFactorsMakesANewBlendMode) {
    // The third part does not affect the factors but remains in the name under which the mode is
    // found.
    Util::addBlendMode("destinationColor_one_extra");
    EXPECT_EQ(BlendMode::named("destinationColor_one_extra").factors(),
              (BlendFactors{BlendFactor::destinationColor, BlendFactor::one}));
    // No addBlendMode call precedes this one; asking for a valid pair is enough to get a mode of
    // that name.
    EXPECT_EQ(Util::getBlendMode("zero_one").name(), "zero_one");
    EXPECT_EQ(Util::getBlendMode("add"), BlendMode::ADD);

    for (const char* key : {"", "one", "one_nonsense"}) {
        EXPECT_EQ(Util::getBlendMode(key), BlendMode::NORMAL) << key;
        // Falling back to NORMAL must not register the bad key as a side effect.
        EXPECT_FALSE(BlendMode::find(key)) << key;
    }
}

TEST_F(LooksTest, FiltersComeInReverseWithoutWhatMakesNoSense) {
    const auto filters = Util::getFilterArr(json::parse(R"([
        {"name": "filters.GlowFilter", "color": "0x00FF00", "blurX": "3", "unknown": 1, "inner": true},
        {"name": "filters.NoSuchFilter"}, null,
        {"name": "filters.DropShadowFilter", "distance": 7}])"));
    // Of four entries, the unknown name and the null drop out. The shadow was listed last, so it
    // comes first. Numbers given as text, such as "3", are converted.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].as<RasterShadow>()->distance, 7);
    const auto glow = filters[1].as<RasterGlow>();
    EXPECT_EQ(glow->color, 0x00FF00u);
    EXPECT_EQ(glow->blurX, 3);
    EXPECT_TRUE(glow->inner);
    EXPECT_TRUE(Util::getFilterArr(nullptr).empty());
}

TEST_F(LooksTest, ScalesOnlyTheLengthsOfAParticleRecord) {
    const Value o = json::parse(R"({"xmax":10,"num":5,"lmax":3000,"smax":"1","inner":{"x":1}})");
    Util::formatParticleObjNum(o, 4);
    Util::formatParticleObjNum(o);
    // Both calls change the record in place, together taking xmax from 10 to 20. A length given as
    // text and a nested record are left as they were.
    EXPECT_EQ(json::stringify(o), R"({"xmax":20,"num":5,"lmax":3000,"smax":"1","inner":{"x":1}})");
}

TEST_F(LooksTest, CropsAPictureToItsContent) {
    const auto picture = make<Picture>(20, 20);
    // Starts with a recognisable value, to show that an empty picture leaves the caller's
    // rectangle untouched.
    Rect crop{1, 2, 3, 4};
    EXPECT_FALSE(Util::cutEmptyImage(picture, &crop));
    EXPECT_EQ(crop, (Rect{1, 2, 3, 4}));

    picture->setPixel(5, 7, kRed);
    EXPECT_THAT(Util::cutEmptyImage(picture, &crop), test::looksLike(make<Picture>(1, 1, kRed)));
    EXPECT_EQ(crop, (Rect{5, 7, 1, 1}));
}

TEST_F(LooksTest, ResizesAPictureInsideAFrame) {
    const auto picture = make<Picture>(21, 11, kRed);
    EXPECT_EQ(Util::resizeBitmap(picture, 1), picture);
    // The point is where the middle of the picture goes: 50 - 10.5 = 39.5 lands on 40, and the
    // shift of 3 makes 43. Downwards, 40 - 5.5 = 34.5 lands on 35, less 2 makes 33.
    EXPECT_EQ(Util::resizeBitmap(picture, 1, Point{50, 40}, {3, -2})->contentBounds(),
              (Rect{43, 33, 21, 11}));

    // The point scales with the picture, so at 0.5 the middle lies at (25, 20) in a frame of 50 by
    // 40.
    const auto half = Util::resizeBitmap(picture, 0.5, Point{50, 40});
    EXPECT_EQ(half->rect(), (Rect{0, 0, 50, 40}));
    EXPECT_THAT(half, hasPixel(25, 20, kRed));
    EXPECT_EQ(picture->width(), 21);
}

TEST_F(LooksTest, TheWaterMapWavesDownwards) {
    const auto map = Util::getWaterBitmapData(120, 160, 2);
    test::savePng(map, "water-map");
    // Two waves in 160 rows are 80 rows each: red near 0, 80 and 160, blue near 40 and 120. Row 20
    // lies half way, hence the even mix. Both edge columns must agree, as the colour varies only
    // downwards.
    for (const int x : {0, 119}) {
        for (const int y : {0, 5, 80, 159}) EXPECT_THAT(map, hasPixel(x, y, kRed));
        for (const int y : {35, 45, 120}) EXPECT_THAT(map, hasPixel(x, y, kBlue));
        EXPECT_THAT(map, hasPixel(x, 20, 0xFF800080, 12));
    }
}

TEST_F(LooksTest, ADrawingListShowsItsFillsInAShapeAndMarkersInADrawing) {
    // Code 4 is unknown, and the last step lacks its data.
    const Value igd = json::parse(R"([
        {"color": 16711680, "alpha": 0.5},
        {"commands": [1, 4, 2, 2, 2, 3], "data": [2, 2, 12, 2, 12, 12, 2, 12, 30]}, "ef", 5, null,
        {"type": "linear", "colors": [65280, 255], "alphas": [1, 1], "ratios": [0, 255],
         "matrix": {"a": 0.001, "b": 0, "c": 0, "d": 0.001, "tx": 0, "ty": 0}},
        {"commands": [1, 3, 6], "data": [20, 0, 40, 0, 40, 20, 30, 20, 20, 20, 20, 10]}, "ef"])");

    const auto shown = test::paint(Util::getDrawCanvas(igd), 40, 20);
    // The square from (2, 2) to (12, 12) covers 100 pixels, so neither the unknown code nor the
    // unfinished step may disturb its outline. Alpha 0.5 becomes 0x80.
    EXPECT_EQ(test::countPixels(shown, 0x80FF0000), 100);
    EXPECT_THAT(shown, hasPixel(28, 10, 0xFF00FF00));

    Drawing drawing;
    // Fills the whole area beforehand; the empty pixel at (16, 17), outside both shapes, then
    // proves that draw clears what the drawing held.
    drawing.beginFill(0);
    drawing.drawRect({0, 0, 40, 20});
    Util::draw(igd, drawing);
    // The half-pixel shift puts lines at whole coordinates on pixel centres, so that the outline
    // at (7, 2) has its full colour.
    const auto marked = drawing.toPicture(40, 20, Matrix().translated(0.5, 0.5));
    EXPECT_THAT(marked, hasPixel(7, 7, 0x330000FF));
    EXPECT_THAT(marked, hasPixel(7, 2, 0xFF00FFFF));
    // The same spot was green, the gradient's first colour, in the shape above; here it has the
    // second.
    EXPECT_THAT(marked, hasPixel(28, 10, kBlue));
    EXPECT_THAT(marked, hasPixel(16, 17, 0));
}

}  // namespace
}  // namespace quorin
