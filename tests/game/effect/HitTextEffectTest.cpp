/*
 * Feeds texts and displays to the hit-text overlays and measures the result as bounds, triangles,
 * entries and painted pixels. The glyphs are white pictures of known sizes, so expected widths can
 * be worked out and a tint shows in the paint. Time is moved by hand, so each measurement falls at
 * a chosen point of the growing, resting or fading. An overlay is on the stage only while it has
 * something to show, which is why many tests end by checking its parent.
 */
#include <gmock/gmock.h>

#include "game/effect/HitTextEffect.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/Texture.h"
#include "support/Near.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

// A tint without alpha; the painted pixels are compared with the opaque form, 0xFFFF0000.
constexpr uint32_t kRed = 0xFF0000;

/// The glyphs: digits 30 by 60, combo digits 40 by 80, the combo word 60 by 40, and two word pictures, all
/// white.
ClipLibrary glyphs() {
    ClipLibrary library("effect");
    for (int digit = 0; digit < 10; ++digit) {
        // The prefix chooses the set: "_5" is the plain digit and "h_5" the combo digit.
        library.picture(Key("_" + std::to_string(digit)), 30, 60);
        library.picture(Key("h_" + std::to_string(digit)), 40, 80);
    }
    return library.picture("hit", 60, 40).picture("levelup", 200, 100).picture("升级", 100, 100);
}

class HitTextEffectTest : public EngineTest {
public:
    // The library comes before the overlay, because an overlay that finds no glyphs keeps its
    // requests waiting, as RequestsWaitForTheGlyphs shows.
    HitTextEffectTest() {
        provideLibrary("effect", "other", glyphs());
        overlay = make<HitTextEffect>(root);
    }

    /// The overlay as it is drawn in this frame.
    Rect drawn() {
        // Runs one frame so that the bounds belong to the current state. It also moves the
        // animation on, so tests that count frames must include it.
        advanceFrames(1);
        return overlay->getBounds(root);
    }

    Ref<HitTextEffect> overlay;
};

TEST_F(HitTextEffectTest, ANumberGrowsFadesAndGoesAsOneBatch) {
    const double ps = Util::powerScale;
    overlay->showEffectText("1234", 400, 300, kRed, 1);
    ASSERT_TRUE(overlay->parent());
    advance(1000);
    const Rect grown = drawn();
    // Four digits, 60 design units high, each 0.6 of a digit to the right of the one before.
    EXPECT_EQ(overlay->numTriangles(), 8);
    EXPECT_NEAR(grown.height, 60 * ps, 0.5);
    // The first digit counts in full and the other three add 0.6 each: 30 * (1 + 1.8) = 84 design
    // units.
    EXPECT_NEAR(grown.width, 30 * ps * (1 + 3 * 0.6), 0.5);
    EXPECT_NEAR(grown.x + grown.width / 2, 400, 1);
    // At scale 1 the number is centred on its point, which has risen 200 design units by now.
    EXPECT_NEAR(grown.y + grown.height / 2, 300 - 200 * ps, 1);

    const auto picture = paint(root, 1024, 768);
    EXPECT_GT(countPixels(picture, 0xFFFF0000), 100);
    // The glyph pictures are white, so a pure white pixel would be one that missed the tint.
    EXPECT_EQ(countPixels(picture, 0xFFFFFFFF), 0);

    advance(1400);
    // About 2400 ms after the start the entry is gone, and the empty overlay takes itself off the
    // stage.
    EXPECT_EQ(overlay->numEntries(), 0);
    EXPECT_FALSE(overlay->parent());
}

TEST_F(HitTextEffectTest, ABiggerNumberTurnsAboutAQuarterOfItself) {
    overlay->showEffectText("55", 400, 300, kRed, 2);
    advance(1000);
    const Rect grown = drawn();
    EXPECT_NEAR(grown.height, 2 * 60 * Util::powerScale, 1);
    // The pivot is half the size over the scale: at scale 2 the point lies a quarter into the number.
    EXPECT_NEAR(grown.x, 400 - grown.width / 4, 1);
    // The same quarter applies downwards: the top edge lies a quarter of the height above the
    // risen point.
    EXPECT_NEAR(grown.y, 300 - 200 * Util::powerScale - grown.height / 4, 1);
}

TEST_F(HitTextEffectTest, AComboCounterIsUntintedWithItsWordStretchedAndBottomAligned) {
    const double ps = Util::powerScale;
    overlay->showEffectText("15hit", 400, 300, kRed, 1);
    advance(1000);
    const Rect grown = drawn();
    // Two digits and the word, two triangles each.
    EXPECT_EQ(overlay->numTriangles(), 6);
    EXPECT_NEAR(grown.height, 80 * ps, 0.5);
    const double digit = 40 * 80 * ps / 80;
    // The word picture is 60 by 40 and is stretched to the 80 of the digits, so its width doubles
    // to 120 design units.
    const double word = 60 * 2 * (40 * ps / 40);
    // In design units: 40 * 0.6 * 2 = 48 for the digits, a gap of 20 and 120 for the word,
    // together 188.
    EXPECT_NEAR(grown.width, digit * 0.6 * 2 + 20 * ps + word, 0.5);
    // Red was passed in, but a combo ignores it.
    EXPECT_EQ(countPixels(paint(root, 1024, 768), 0xFFFF0000), 0);
}

TEST_F(HitTextEffectTest, WordsArePicturesOfTheirOwnHeightThatRiseAndFade) {
    const struct {
        const char* word;
        double height;
    } cases[] = {{"levelup", 80}, {"升级", 50}};
    for (const auto& c : cases) {
        overlay->showEffectText(c.word, 400, 300);
        EXPECT_NEAR(drawn().height, c.height * Util::powerScale, 0.5) << c.word;
        // With the frame spent in drawn() this makes 59, and the word is still there; the 60th
        // frame removes it.
        advanceFrames(58);
        EXPECT_EQ(overlay->numEntries(), 1);
        advanceFrames(1);
        EXPECT_EQ(overlay->numEntries(), 0) << c.word;
        EXPECT_FALSE(overlay->parent());
    }
}

TEST_F(HitTextEffectTest, TextsWithoutPicturesDrawNothing) {
    // Nothing, a combo with its parts in the wrong order, and a word with no picture in the
    // library.
    for (const char* text : {"", "hit15", "暴击"}) overlay->showEffectText(text, 400, 300);
    EXPECT_EQ(overlay->numEntries(), 0);
    EXPECT_FALSE(overlay->parent());
}

using GlyphlessTest = EngineTest;

TEST_F(GlyphlessTest, RequestsWaitForTheGlyphs) {
    allowErrors();
    const auto early = make<HitTextEffect>(root);
    for (const char* text : {"1", "22", "levelup"}) early->showEffectText(text, 400, 300);
    EXPECT_EQ(early->numEntries(), 0);
    // Delivers the library late, and the three waiting requests become entries at once.
    early->loadRet(provideLibrary("effect", "other", glyphs()));
    EXPECT_EQ(early->numEntries(), 3);
    EXPECT_TRUE(early->parent());
    // The entries are still running here, so dispose() has to take the overlay off the stage by
    // itself.
    early->dispose();
    EXPECT_FALSE(early->parent());
}

TEST_F(HitTextEffectTest, APoppedDisplayGrowsWaitsAndFallsAway) {
    const auto pops = make<HitTextEffect2>(root);
    const auto tip = make<Quad>(50, 20, 0x00FF00);
    tip->setPosition(300, 400);
    pops->show(tip);
    pops->show(tip);
    // Showing the same display twice keeps one entry, so it isn't animated by two at once.
    EXPECT_EQ(pops->numEntries(), 1);
    advance(600);
    // At 600 ms the display has risen 150 design units from y 400 and stands at its full scale.
    EXPECT_NEAR(tip->y(), 400 - 150 * Util::powerScale, 0.5);
    EXPECT_NEAR(tip->scaleX(), 1, 0.01);
    EXPECT_TRUE(tip->filter());

    advance(1000);
    EXPECT_EQ(pops->numEntries(), 0);
    // The display is removed along with its entry, not just hidden.
    EXPECT_FALSE(tip->parent());
    EXPECT_FALSE(pops->parent());
}

/// The sample game's own glyphs.
class SampleGlyphsTest : public EngineTest {
public:
    // Chosen before the library is loaded in the test.
    SampleGlyphsTest() { useSampleContent(); }
};

TEST_F(SampleGlyphsTest, EachDigitOverlapsTheNextByLittleMoreThanItsOutline) {
    const Value library = loadSampleLibrary("effect", "other");
    ASSERT_TRUE(library.isPresent());
    const auto assets = ZAssetManager::getInstance();
    for (const char* prefix : {"_", "h_"}) {
        for (int digit = 0; digit < 10; ++digit) {
            SCOPED_TRACE(fmt::format("{}{}", prefix, digit));
            const auto texture = assets->getLibTexture(library, Key(fmt::format("{}{}", prefix, digit)));
            ASSERT_TRUE(texture);
            const auto image = make<Image>(texture);
            // One pixel is added to each side, so a fractional size doesn't cut off the edge of
            // the glyph.
            const auto picture = paint(image, toInt(image->width()) + 1, toInt(image->height()) + 1);
            // A glyph is drawn 0.6 of its box after the one before: its ink may reach over the next one's
            // edge by a tenth of the box, its outline, but no further, or the figures run into one another.
            EXPECT_LE(picture->contentBounds().width, 0.7 * image->width());
        }
    }
}

}  // namespace
}  // namespace quorin::test
