/*
 * Draws displays through masks and compares the result with pictures computed pixel by pixel or
 * with single pixels. A mask of kind `shape` cuts by its outline, one of kind `alpha` by its
 * opacity, and either can be inverted. The tests cover both kinds alone, nested in each other,
 * together with a filter, and in a ring.
 */
#include <numbers>

#include "platform/gpu/DrawingTest.h"
#include "platform/gpu/filters/BlurFilter.h"
#include "runtime/Error.h"

namespace quorin::test {
namespace {

using testing::AllOf;

class MaskTest : public DrawingTest {
public:
    /// A square on its point, which reaches `radius` from its centre.
    static Ref<DisplayObject> diamond(Point centre, double radius) {
        // Half the diagonal of a square is its side divided by the root of 2, so this side makes
        // the corners reach `radius`. With the pivot in the middle, the box's position becomes the
        // centre.
        const double side = radius * std::numbers::sqrt2;
        const auto quad = box({centre.x, centre.y, side, side}, kBlack);
        quad->setPivot(side / 2, side / 2);
        quad->setRotation(std::numbers::pi / 4);
        return quad;
    }

    // Changes `object` itself. The mask is not added to the display tree here; a caller that wants
    // it there does so.
    static Ref<DisplayObject> masked(const Ref<DisplayObject>& object, const Ref<DisplayObject>& mask,
                                     MaskKind kind = MaskKind::shape, bool inverted = false) {
        object->setMask(mask);
        object->maskKind = kind;
        object->maskInverted = inverted;
        return object;
    }

    static Ref<DisplayObject> sheet(uint32_t color) { return box({0, 0, kSide, kSide}, color); }
};

TEST_F(MaskTest, AShapeCountsWhateverItsAlphaAndIsNotDrawnItself) {
    const auto mask = box({10.4, 20.6, 8, 4}, kBlue);
    mask->setAlpha(0);
    const auto content = group({masked(sheet(kRed), mask)});
    content->setPosition(3, 3);
    const auto expected = make<Picture>(kSide, kSide);
    // The edges snap to whole pixels: 10.4 to 10 and 20.6 to 21. The mask stands in the tree
    // beside `content`, so the shift of `content` by 3 does not move it.
    expected->fillRect({10, 21, 8, 4}, kRed);
    EXPECT_THAT(shown(group({content, mask})), looksLike(expected));
    EXPECT_EQ(drawCallsOf(content), 1) << "an upright rectangle needs no stencil";
}

TEST_F(MaskTest, AMaskThatDrawsNothingHidesAllUnlessItIsInverted) {
    for (const MaskKind kind : {MaskKind::shape, MaskKind::alpha}) {
        EXPECT_THAT(paint(masked(sheet(kRed), make<Sprite>(), kind), 4, 4), hasPixel(1, 1, kClear));
        EXPECT_THAT(paint(masked(sheet(kRed), make<Sprite>(), kind, true), 4, 4), hasPixel(1, 1, kRed));
    }
}

/// Every pairing of kinds, with a sibling after the inner mask and one after the outer.
TEST_F(MaskTest, MasksNestInEveryCombination) {
    const auto within = [](int x, int y, Point centre, double radius) {
        // Pixel centres lie a whole number away from these centres when both axes are added, so a
        // radius ending in .5 never leaves a pixel on the edge.
        return std::abs(x + 0.5 - centre.x) + std::abs(y + 0.5 - centre.y) < radius;
    };
    // Bit 1 inverts the outer mask, bit 2 the inner; bits 4 and 8 make them alpha masks. Variant
    // 13 = 8 + 4 + 1 is an inverted outer mask with both by alpha.
    for (int variant = 0; variant < 16; ++variant) {
        const bool outerInverted = variant & 1;
        const bool innerInverted = variant & 2;
        const auto kind = [variant](int bit) { return variant & bit ? MaskKind::alpha : MaskKind::shape; };
        // Two diamonds on top of each other: where triangles overlap they must still count once.
        const auto innerMask = group({diamond({40, 32}, 20.5), diamond({40, 32}, 10.5)});
        const auto inner = masked(sheet(kRed), innerMask, kind(8), innerInverted);
        const auto outer = masked(group({sheet(kBlue), inner, box({0, 30, 64, 4}, kGreen)}),
                                  diamond({24, 32}, 20.5), kind(4), outerInverted);
        // The last mask covers its whole band, so the white shows in full unless the outer mask is
        // still in force.
        const auto scene = group({outer, masked(box({0, 50, 64, 4}, kWhite), diamond({32, 52}, 99))});

        const auto expected = make<Picture>(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Leaves out what the outer mask hides: pixels outside it, or inside it when it is
                // inverted.
                if (within(x, y, {24, 32}, 20.5) == outerInverted) continue;
                const bool red = within(x, y, {40, 32}, 20.5) != innerInverted;
                expected->setPixel(x, y, y >= 30 && y < 34 ? kGreen : red ? kRed : kBlue);
            }
        }
        expected->fillRect({0, 50, 64, 4}, kWhite);
        // `shown` saves a picture and draws again after a loss of the context, so just two
        // variants get it.
        const bool worthALook = variant == 2 || variant == 13;
        EXPECT_THAT(worthALook ? shown(scene) : paint(scene, kSide, kSide), looksLike(expected)) << variant;
    }
}

TEST_F(MaskTest, AnAlphaMaskLetsThroughAsMuchAsItIsOpaque) {
    const auto picture = make<Picture>(30, 30);
    picture->fillRect({0, 0, 10, 30}, kBlack);
    picture->fillRect({10, 0, 10, 30}, 0x40000000);
    const auto mask = make<Image>(Texture::fromPicture(*picture));
    const auto content = masked(sheet(kRed), mask, MaskKind::alpha);
    // Without blending the sheet would overwrite the background even where it is masked away. The
    // mask's share must still be mixed in: 0x40 of red leaves 0xBF of blue. Beyond the mask's 30
    // points nothing is opaque.
    content->setBlendMode(BlendMode::NONE);
    EXPECT_THAT(shown(content, kBlue), AllOf(hasPixel(5, 5, kRed), hasPixel(15, 5, 0xFF4000BF),
                                             hasPixel(25, 5, kBlue), hasPixel(50, 50, kBlue)));

    content->maskInverted = true;
    EXPECT_THAT(shown(content, kBlue), AllOf(hasPixel(5, 5, kBlue), hasPixel(15, 5, 0xFFBF0040),
                                             hasPixel(25, 5, kRed), hasPixel(50, 50, kRed)));
}

TEST_F(MaskTest, AMaskCutsWhatTheFilterSpreads) {
    const auto content = box({16, 16, 32, 32}, kRed);
    content->setFilter(make<BlurFilter>(4, 4));
    // This mask has no parent and so lies in the content's coordinates: from -16 there is from 0
    // on the stage, and it ends at y = 32. Blurred colour left of the square survives, while the
    // square's own middle is cut, so the mask acts after the filter.
    const auto picture = shown(masked(content, box({-16, -16, 64, 32}, kBlack)));
    EXPECT_GT(picture->pixel(13, 31) >> 24, 40u);
    EXPECT_THAT(picture, hasPixel(32, 32, kClear));
}

TEST_F(MaskTest, MasksThatMaskEachOtherAreAnErrorAndNoCrash) {
    const auto one = sheet(kRed);
    const auto other = masked(sheet(kBlue), one, MaskKind::alpha);
    EXPECT_THROW(paint(masked(one, other, MaskKind::alpha), 8, 8), Error);
    // Each display holds the other as its mask, and this takes the ring apart.
    one->dispose();
}

}  // namespace
}  // namespace quorin::test
