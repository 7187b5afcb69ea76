/*
 * Exercises drawing as a whole: transformations, tint, perspective, batching, viewports, the
 * window and blend modes. Most tests build a scene, draw it with `shown` and look at a few pixels.
 * Others drive the `Painter` or the `Window` directly, and then a frame has to be begun, drawn and
 * ended before it is read back. Batching is measured through `drawCallsOf`, whose figures come
 * from the painter's statistics.
 */
#include <numbers>

#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/gpu/DrawingTest.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Window.h"
#include "runtime/Error.h"
#include "support/runner/Leaks.h"

namespace quorin::test {
namespace {

using PainterTest = DrawingTest;
using BlendTest = DrawingTest;
using testing::AllOf;

TEST_F(PainterTest, TransformationsAddUpThroughTheTree) {
    const auto image = make<Image>(Texture::fromPicture(*quarters(16)));
    image->setPivot(8, 8);
    image->setRotation(std::numbers::pi / 2);
    const auto mirror = group({image});
    mirror->setScaleX(-2);
    mirror->setPosition(32, 32);

    const auto picture = shown(group({mirror}));
    // The middle of the red quarter lies at (-4, -4) from the pivot. The turn takes it to (4, -4),
    // the mirroring parent to (-8, -4), and the parent's position to (24, 28).
    EXPECT_THAT(picture, AllOf(hasPixel(20, 26, kRed), hasPixel(44, 26, kBlue), hasPixel(20, 38, kGreen),
                               hasPixel(44, 38, kWhite)));
    // The 16 by 16 image is stretched in x alone, to 32 by 16.
    EXPECT_EQ(countPixels(picture, kClear), kSide * kSide - 32 * 16);
}

TEST_F(PainterTest, TintAndAlphaMultiplyAndHiddenDisplaysAreLeftOut) {
    const auto image = make<Image>(Texture::fromColor(8, 8, 0xFF8000));
    image->setColor(0x80FFFF);
    image->setAlpha(0.5);
    const auto hidden = box({0, 0, 64, 64}, kBlue);
    hidden->setVisible(false);
    const auto scene = group({image, hidden});
    scene->setAlpha(0.5);
    // The tint gives 0xFF * 0x80 for red and 0x80 * 0xFF for green, which is 0x80 each. The two
    // alphas of 0.5 make a quarter, 0x40.
    EXPECT_THAT(shown(scene), AllOf(hasPixel(4, 4, 0x40808000), hasPixel(20, 20, kClear)));
}

TEST_F(PainterTest, SmoothingCanBeTurnedOff) {
    const auto texture = Texture::fromPicture(*quarters(2));
    const auto picture = shown(make<Sketch>([&](Painter& painter) {
        painter.drawQuad(texture.get(), {0, 0, 64, 32}, 0xFFFFFF, true);
        painter.drawQuad(texture.get(), {0, 32, 64, 32}, 0xFFFFFF, false);
    }));
    // Each texel is 32 pixels wide. The centre of pixel 31 lies 48% of the way from the red
    // texel's centre to the green one's, hence the mixture. Unsmoothed, it takes the nearest texel
    // and stays red.
    EXPECT_THAT(picture, AllOf(hasPixel(31, 0, 0xFF837C00), hasPixel(31, 32, kRed)));
}

TEST_F(PainterTest, APlaneInSpaceIsSeenInPerspective) {
    const auto texture = Texture::fromPicture(*quarters(64));
    const auto picture = shown(make<Sketch>([&](Painter& painter) {
        // The left edge stays in place; the right one is twice as far from the camera.
        Matrix3D slanted;
        // Depth now grows with x, so the right edge at 64 is 128 from a camera that stands 64 in
        // front. It is drawn at x = 32, from y = 16 to 48.
        slanted.m[2][0] = 1;
        const Painter::Space space(painter, slanted, {0, 32, -64});
        painter.drawQuad(texture.get(), {0, 0, 64, 64});
    }));
    EXPECT_THAT(picture, AllOf(hasPixel(0, 2, kRed), hasPixel(30, 12, kClear), hasPixel(30, 18, kGreen),
                               hasPixel(33, 30, kClear)));
    // The middle of the texture lies at two thirds of the width, in both triangles.
    EXPECT_THAT(picture, AllOf(hasPixel(20, 16, kRed), hasPixel(22, 16, kGreen), hasPixel(20, 48, kBlue),
                               hasPixel(22, 48, kWhite)));
}

TEST_F(PainterTest, OnlyARealChangeOfStateCostsADrawCall) {
    const auto atlas = Texture::fromPicture(*quarters(16));
    const auto scene = make<Sprite>();
    for (int i = 0; i < 20'000; ++i) {
        // Eight regions of one atlas, changing tints and alphas, and a group around every
        // hundredth image: none of these may break the batch. The 20,000 quads have 80,000
        // corners, more than a 16-bit index can name.
        const auto image = make<Image>(make<SubTexture>(atlas, Rect{i % 8 * 1.0, 0, 2, 2}));
        image->setColor(i);
        image->setAlpha(i % 2 ? 0.5 : 1);
        scene->addChild(i % 100 ? Ref<DisplayObject>(image) : group({image}));
    }
    // The name is new but the factors are those of ordinary blending, so batches have to be
    // compared by factors.
    scene->getChildAt(5)->setBlendMode(BlendMode::add("alias", "one", "oneMinusSourceAlpha"));
    EXPECT_EQ(drawCallsOf(scene), 1);
    EXPECT_EQ(Painter::instance().statistics().triangles, 40'000);

    scene->getChildAt(10)->setBlendMode(BlendMode::ADD);
    scene->addChild(make<Image>(Texture::fromColor(2, 2)));
    // The added mode splits the batch into what comes before it, itself and what comes after. The
    // last image brings another texture and makes the fourth call.
    EXPECT_EQ(drawCallsOf(scene), 4);
}

TEST_F(PainterTest, AViewportScalesAndClipsAndTheNextOneDrawsOverAll) {
    Window::instance().open({.width = 40, .height = 40, .offScreen = true});
    Painter& painter = Painter::instance();
    painter.beginFrame();
    // Shows 400 by 200 points on 40 by 20 pixels, so everything shrinks to a tenth. The clearing
    // below is confined to that area too.
    painter.setViewport({0, 10, 40, 20}, {0, 0, 400, 200});
    painter.clear(0x0000FF);
    // Of the box, y from 0 to 50 is in view, which is 5 rows. The 100 points above would cover the
    // rows over the viewport if they were not clipped.
    painter.draw(*box({0, -100, 100, 150}, kRed));
    painter.setViewport({0, 0, 40, 40}, {0, 0, 40, 40});
    painter.draw(*box({30, 0, 10, 12}, kGreen));
    painter.endFrame();

    const auto expected = make<Picture>(40, 40, kBlack);
    expected->fillRect({0, 10, 40, 20}, kBlue);
    expected->fillRect({0, 10, 10, 5}, kRed);
    expected->fillRect({30, 0, 10, 12}, kGreen);
    EXPECT_THAT(painter.readFrame(), looksLike(expected));
}

TEST_F(PainterTest, TheScreenIsLetterboxedUnderTheNativeStage) {
    const auto& native = NativeStage::instance();
    native->setWindowSize(64, 64);
    const auto screen = make<Screen>(Rect{0, 12, 64, 40});
    screen->stage()->setColor(0x0000FF);
    const auto image = make<Image>(Texture::fromPicture(*quarters(32)));
    // Moves the upper half out of the screen's area, where it must be cut off and not spill into
    // the black bar. The lower left quarter is as blue as the stage, so white is all that stands
    // out.
    image->setY(-16);
    screen->stage()->addChild(image);
    screen->start();
    // This box lies across the edge of the letterbox, which shows that the native stage is drawn
    // last and is not clipped to the screen.
    native->addChild(box({24, 4, 16, 16}, kRed));
    advanceFrames();

    const auto expected = make<Picture>(64, 64, kBlack);
    expected->fillRect({0, 12, 64, 40}, kBlue);
    expected->fillRect({16, 12, 16, 16}, kWhite);
    expected->fillRect({24, 4, 16, 16}, kRed);
    savePng(screenshot(), "letterbox");
    EXPECT_THAT(screenshot(), looksLike(expected));
    GpuContext::loseAndRestore();
    EXPECT_THAT(screenshot(), looksLike(expected));
}

TEST_F(PainterTest, AnErrorWhileDrawingLeavesNothingBehind) {
    const auto broken = make<Sketch>([](Painter& painter) {
        const std::array<Vertex, 2> corners{};
        // Index 2 names a third corner where there are two, so the mesh is refused in the middle
        // of a frame.
        painter.drawMesh(nullptr, corners, std::array<uint32_t, 3>{0, 1, 2});
    });
    const auto mask = box({20, 0, 30, 30}, kBlack);
    // An upright rectangle could be cut without a stencil; turned, the mask gives the error more
    // state to leave behind.
    mask->setRotation(1);
    broken->setMask(mask);
    EXPECT_THROW(drawCallsOf(group({box({0, 0, 9, 9}, kRed), broken})), Error);

    Window::instance().setSize(8, 8);
    // The failed call threw before it reached `endFrame`, so this one begins a frame after one
    // that was never ended. All 64 pixels turn green only if no mask or old window size lingers.
    drawCallsOf(box({0, 0, 64, 64}, kGreen));
    EXPECT_EQ(countPixels(Painter::instance().readFrame(), kGreen), 64);
}

TEST_F(PainterTest, SaysSoWhenThereIsNoDisplayAndCanStillDrawOffScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_NO_THROW(Window::instance().open({}));

    // With none of these set, a window has nowhere to open. The image is painted before and after
    // the failed attempt, as drawing off screen must not depend on it.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    const auto image = make<Image>(Texture::fromPicture(*quarters(8)));
    {
        // Drawing for the first time without a display makes the system's libraries look for one, and the
        // library that gives up is unloaded with the few bytes that it kept.
        const test::LeaksIgnored lostWithTheLibrary;
        paint(image, 8, 8);
    }
    EXPECT_THAT([] { Window::instance().open({}); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("no display")));
    EXPECT_THAT(paint(image, 8, 8), looksLike(quarters(8)));
}

TEST_F(BlendTest, ModesFollowTheirFactorsAndAreInherited) {
    // The source is (128, 64, 0, 128), premultiplied; the destination (64, 128, 192, 255).
    const std::vector<std::pair<BlendMode, uint32_t>> cases = {
        {BlendMode::AUTO, 0xFFA08060},
        {BlendMode::NONE, 0x80FF8000},
        {BlendMode::ADD, 0xFFC0C0C0},
        {BlendMode::MULTIPLY, 0xFF406060},
        {BlendMode::SCREEN, 0xFFA0A0C0},
        {BlendMode::ERASE, 0x7F4080C0},
        {BlendMode::add("twice", "destinationColor", "sourceColor"), 0xFF404000},
        {BlendMode::add("invert", "oneMinusDestinationColor", "one"), 0xFFA0A0C0},
        {BlendMode::add("alphas", "destinationAlpha", "sourceAlpha"), 0xFFA08060},
        {BlendMode::add("behind", "oneMinusDestinationAlpha", "one"), 0xFF4080C0},
    };
    const auto scene = make<Sprite>();
    for (const auto& [mode, expected] : cases) {
        const auto stripe = box({6.0 * scene->numChildren(), 0, 6, 32}, 0xFF8000);
        stripe->setAlpha(0.5);
        const auto parent = group({stripe});
        // The mode is set on the parent alone, so the stripe has to inherit it.
        parent->setBlendMode(mode);
        scene->addChild(parent);
    }
    const auto picture = shown(scene, 0xFF4080C0);
    for (int i = 0; const auto& [mode, expected] : cases) {
        EXPECT_THAT(picture, hasPixel(6 * i++, 8, expected)) << mode.name();
    }
}

TEST_F(BlendTest, TheRegistryKeepsWorkingModesAndRefusesBrokenOnes) {
    EXPECT_EQ(BlendMode::named("erase"), BlendMode::ERASE);
    // A name that is taken yields the mode already there, and the new factors are ignored.
    EXPECT_EQ(BlendMode::add("add", "zero", "zero").factors().source, BlendFactor::one);
    EXPECT_THROW(BlendMode::add("invert_mask", "invert", "mask"), Error);
    // The refused mode must not have been entered under its name.
    EXPECT_FALSE(BlendMode::find("invert_mask"));
    EXPECT_THROW(BlendMode::named("invert_mask"), Error);
}

}  // namespace
}  // namespace quorin::test
