/*
 * Draws small scenes through filters and compares single pixels with colours that follow from the
 * filter's formula. Most scenes start from `square`, which covers 16 to 48 on both axes, so
 * distances from its edges can be read off the coordinates. `shown` also repeats the drawing after
 * a loss of the context, while `paint` draws just once. The last tests leave the pixels' formulas
 * aside and cover idle and extreme settings, creation by name, and cloning.
 */
#include <cmath>
#include <numbers>

#include "platform/gpu/DrawingTest.h"
#include "platform/gpu/RootTexture.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/filters/BlurFilter.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/gpu/filters/DisplacementMapFilter.h"
#include "platform/gpu/filters/DropShadowFilter.h"
#include "platform/gpu/filters/FilterChain.h"
#include "runtime/Error.h"

namespace quorin::test {
namespace {

using testing::AllOf;

class FilterTest : public DrawingTest {
public:
    // Changes `object` itself and hands it back, so a later `paint` of the same object is still
    // filtered.
    static Ref<DisplayObject> filtered(const Ref<DisplayObject>& object, const Ref<Filter>& filter) {
        object->setFilter(filter);
        return object;
    }
    static Ref<DisplayObject> square(uint32_t color) { return box({16, 16, 32, 32}, color); }
    static Ref<Filter> chain(const std::vector<Ref<Filter>>& filters) { return make<FilterChain>(filters); }
};

TEST_F(FilterTest, ABlurredEdgeFollowsTheBellCurveAtEveryWidth) {
    for (const double deviation : {0.8, 2.5, 4.0, 10.0}) {
        // All its other edges lie far out of sight.
        const auto picture =
            shown(filtered(box({32, -500, 900, 1000}, kRed), make<BlurFilter>(deviation, 1)));
        for (int x = 0; x < kSide; ++x) {
            // A blurred edge is the integral of the bell curve, taken at the pixel's centre. With
            // a deviation of 2.5, pixel 32 lies 0.2 deviations inside the edge at 32, which gives
            // about 148 of 255.
            const double expected = 127.5 * (1 + std::erf((x + 0.5 - 32) / deviation / std::numbers::sqrt2));
            ASSERT_NEAR(picture->pixel(x, 0) >> 24, expected, 6) << "deviation " << deviation << " at " << x;
        }
    }
}

TEST_F(FilterTest, ABlurKeepsToItsAxisAndToStagePoints) {
    const auto small = box({16, 16, 4, 4}, kRed);
    // The scale turns 4 points into 32 on the stage. If the blur grew with it, the deviation would
    // be 24 instead of 3 and colour would reach (32, 5).
    small->setScale(8);
    const auto picture = shown(filtered(small, make<BlurFilter>(0, 3)));
    // Pixel 15 lies half a point outside the edge, a sixth of a deviation, where 43% of the colour
    // is left: 0x6F. Nothing spreads sideways, since the first deviation is 0.
    EXPECT_THAT(picture, AllOf(hasPixel(15, 32, kClear), hasPixel(16, 32, kRed),
                               hasPixel(32, 15, 0x6FFF0000, 6), hasPixel(32, 5, kClear)));
}

TEST_F(FilterTest, AGlowLiesAroundOrInsideTheOutline) {
    const auto glow = make<GlowFilter>(0x00FF00, 1, 3);
    // Strength multiplies the blurred coverage: the 43% half a point outside the edge become 87%,
    // or about 0xDE. The inner glow mirrors this, so at pixel 16 green takes 87% and leaves 0x21
    // of the red.
    glow->strength = 2;
    const auto scene = filtered(square(kRed), glow);
    EXPECT_THAT(shown(scene),
                AllOf(hasPixel(16, 32, kRed), hasPixel(15, 32, 0xDE00FF00, 12), hasPixel(4, 32, kClear)));

    glow->inner = true;
    EXPECT_THAT(shown(scene),
                AllOf(hasPixel(15, 32, kClear), hasPixel(16, 32, 0xFF21DE00, 12), hasPixel(32, 32, kRed)));
}

TEST_F(FilterTest, AShadowFallsAtItsAngleEvenFromOutOfSight) {
    const auto shadow = make<DropShadowFilter>(10, std::numbers::pi / 2, 0x0000FF, 0.5, 1);
    // The second box ends above the stage at y = -1, but its shadow falls on 1 to 9. Content must
    // therefore not be clipped to the visible area before the filter has run.
    const auto picture = shown(filtered(group({square(kRed), box({0, -9, 64, 8}, kRed)}), shadow));
    EXPECT_THAT(picture, AllOf(hasPixel(32, 47, kRed), hasPixel(32, 53, 0x800000FF), hasPixel(32, 62, kClear),
                               hasPixel(10, 32, kClear), hasPixel(32, 5, 0x800000FF)));
}

TEST_F(FilterTest, ColourAdjustmentsActOnStraightColoursInTheirOrder) {
    using Adjustment = void (*)(ColorMatrixFilter&);
    // All cases start from (192, 64, 32). Brightness 0.2 adds 51 to each channel and contrast -0.5
    // halves the distance from 128. In sequence, red goes from 192 to 243 and then to 186, which
    // is 0xBA; the other order would give 211. A hue that is no number changes nothing.
    const std::vector<std::pair<Adjustment, uint32_t>> cases = {
        {[](auto& filter) { filter.adjustBrightness(0.2); }, 0xF37353},
        {[](auto& filter) { filter.adjustContrast(-0.5); }, 0xA06050},
        {[](auto& filter) { filter.adjustSaturation(-1); }, 0x595959},
        {[](auto& filter) { filter.adjustHue(2.0 / 3); }, 0x007D1C},
        {[](auto& filter) { filter.adjustBrightness(0.2), filter.adjustContrast(-0.5); }, 0xBA7A6A},
        {[](auto& filter) { filter.adjustHue(std::nan("")), filter.adjustBrightness(1); }, 0xFFFFFF},
    };
    const auto scene = make<Sprite>();
    for (const auto& [adjust, expected] : cases) {
        const auto filter = make<ColorMatrixFilter>();
        adjust(*filter);
        const auto faint = box({0, 32, 10, 32}, 0xC04020);
        // The faint half must reach the same colour at half the alpha. Adding brightness to
        // premultiplied values would shift it twice as far.
        faint->setAlpha(0.5);
        const auto stripe = filtered(group({box({0, 0, 10, 32}, 0xC04020), faint}), filter);
        // The number of stripes so far serves as the index, so they stand side by side, 10 wide.
        stripe->setX(10 * scene->numChildren());
        scene->addChild(stripe);
    }
    const auto picture = shown(scene);
    for (int x = 0; const auto& [adjust, expected] : cases) {
        EXPECT_THAT(picture,
                    AllOf(hasPixel(x, 0, 0xFF000000 | expected), hasPixel(x, 63, 0x80000000 | expected)));
        x += 10;
    }
}

TEST_F(FilterTest, ADisplacementActsUnderItsMapFromTheDisplaysCorner) {
    const auto page = make<Picture>(16, 8, kBlue);
    page->fillRect({0, 0, 8, 8}, kRed);
    // The region lies wholly in the red part of the page, and its scale of 0.25 makes 4 points
    // into 16.
    const auto map = make<SubTexture>(Texture::fromPicture(*page), Rect{0, 0, 4, 4}, std::nullopt, 0.25);
    using enum DisplacementMapFilter::Channel;
    // A channel of 0.5 would mean no shift. Red is 1 and green 0 here, so the shifts are 0.5 * 16
    // = 8 and -0.5 * 8 = -4.
    const auto filter = make<DisplacementMapFilter>(map, RED, GREEN, 16, 8);
    // Counted from the image's corner at -32, 56 puts the map at 24 on the stage.
    filter->mapX = filter->mapY = 56;
    const auto image = make<Image>(Texture::fromPicture(*quarters(128)));
    image->setPosition(-32, -32);

    // Under the map each pixel shows what lies 8 to the right and 4 above.
    const auto expected = quarters(kSide);
    expected->fillRect({24, 24, 16, 12}, kGreen);
    expected->fillRect({24, 36, 16, 4}, kWhite);
    EXPECT_THAT(shown(filtered(image, filter)), looksLike(expected, 2));

    // Once its map is gone the filter stays on the image but must pass it through unchanged.
    map->root().dispose();
    EXPECT_THAT(paint(image, kSide, kSide), looksLike(quarters(kSide)));
}

TEST_F(FilterTest, AChainRunsInOrderAndFiltersNest) {
    const auto grey = make<ColorMatrixFilter>(ColorMatrix::saturation(-1));
    const auto shadow = make<DropShadowFilter>(6, 0, 0x00FF00, 1, 0);
    // The square ends at 48, the first shadow at 54, and the second, cast by both, at 60. Grey
    // runs first and so leaves the shadows green. The same filter object may occur twice in a
    // chain.
    EXPECT_THAT(shown(filtered(square(kRed), chain({grey, shadow, shadow}))),
                AllOf(hasPixel(32, 32, 0xFF363636), hasPixel(59, 32, kGreen), hasPixel(60, 32, kClear)));

    const auto chained = shown(filtered(square(kRed), chain({shadow, grey})));
    // Now the shadow is there before the grey and turns into green's luminance, 0.7152 * 255 =
    // 182.
    EXPECT_THAT(chained, hasPixel(53, 32, 0xFFB6B6B6));
    EXPECT_THAT(shown(filtered(group({filtered(square(kRed), shadow)}), grey)), looksLike(chained));
}

TEST_F(FilterTest, AlphaAndBlendModeActOnTheFinishedPicture) {
    const auto scene = filtered(group({square(kBlue), square(kRed)}), make<BlurFilter>(1, 1));
    scene->setAlpha(0.5);
    scene->setBlendMode(BlendMode::ADD);
    scene->filter()->resolution = 0.5;
    // Half of the red is added to the green. If alpha acted on each child instead, the blue square
    // beneath would show through.
    EXPECT_THAT(shown(scene, kGreen), AllOf(hasPixel(32, 32, 0xFF80FF00), hasPixel(8, 8, kGreen)));
}

TEST_F(FilterTest, IdleFiltersCostNothingAndWildValuesDoNoHarm) {
    const auto disposed = make<GlowFilter>();
    disposed->dispose();
    const auto idle = chain({make<BlurFilter>(0, 0), make<ColorMatrixFilter>(), disposed});
    // One draw call is what the bare square costs, so not one filter in the chain may add a pass.
    EXPECT_EQ(drawCallsOf(filtered(square(kRed), idle)), 1);

    for (const double wild : {std::nan(""), HUGE_VAL, -5.0, 1e30}) {
        const auto shadow = make<DropShadowFilter>(wild, wild, 0, 1, wild);
        // `std::min` returns its first argument when the comparison fails, so a NaN gets through
        // to the resolution, as does -5. The two huge values become 1.
        shadow->resolution = std::min(wild, 1.0);
        EXPECT_THAT(paint(filtered(square(kRed), shadow), kSide, kSide), hasPixel(32, 32, kRed)) << wild;
    }
    // The new chain already contains `idle`, so adding it would close a ring that never ends when
    // drawn.
    EXPECT_THROW(idle.as<FilterChain>()->addFilter(chain({idle})), Error);
}

TEST_F(FilterTest, DataMakesFiltersByClassNameAndSetsTheirMembers) {
    EXPECT_FALSE(Filter::create("some.package::BevelFilter"));
    // The base class is known by name but cannot be made.
    EXPECT_FALSE(Filter::create("Filter"));
    for (const char* name : {"BlurFilter", "a.b::DisplacementMapFilter", "a.b.FilterChain", "GlowFilter"}) {
        EXPECT_TRUE(Filter::create(name)) << name;
    }

    const auto shadow = Filter::create("some.package::DropShadowFilter");
    shadow->setMember("blur", "2");
    EXPECT_EQ(shadow.as<DropShadowFilter>()->blur, 2);
    EXPECT_THROW(shadow->setMember("blurX", 10), Error);

    const auto recolour = Filter::create("ColorMatrixFilter");
    const Value matrix = recolour->getMember("matrix");
    // The matrix has four rows of five, so 14 is the offset at the end of the blue row. It turns
    // red into magenta.
    matrix.put(14, 255);
    recolour->setMember("matrix", matrix);
    // A list of the wrong length is refused, and the matrix set before stays in force, as the
    // pixel below shows.
    EXPECT_THROW(recolour->setMember("matrix", Value::list({1, 2})), Error);
    EXPECT_THAT(paint(filtered(square(kRed), recolour), kSide, kSide), hasPixel(32, 32, 0xFFFF00FF));
}

TEST_F(FilterTest, ACloneHasTheValuesAndALifeOfItsOwn) {
    const auto shadow = make<DropShadowFilter>(6, 1, 0x00FF00, 0.8, 2);
    const auto original = chain({shadow, make<ColorMatrixFilter>(ColorMatrix::hue(0.5))});
    const auto expected = paint(filtered(square(kRed), original), kSide, kSide);
    const auto clone = original->clone();

    const auto follower = shadow->clone();
    // The chain was cloned while the distance was 6. Its clone must still look like `expected`, so
    // the filters inside are copied, not shared.
    shadow->distance = 9;
    follower->copyValuesFrom(*shadow);
    EXPECT_EQ(follower->getMember("distance"), 9);

    original->dispose();
    EXPECT_THAT(paint(filtered(square(kRed), clone), kSide, kSide), looksLike(expected));
}

}  // namespace
}  // namespace quorin::test
