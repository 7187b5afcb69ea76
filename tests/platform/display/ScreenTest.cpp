/*
 * Checks how a screen makes its stage and root, pauses, gives way to a successor and shares the
 * window with the native stage, and how textured shapes and a tilted plane are drawn. The fixture
 * gives the window 200 by 160 pixels, and started() places a screen in it without waiting for the
 * root, so a test can still add listeners in the same turn. Tests then move time on by hand and
 * read counters, positions or the pixels of a screenshot.
 */
#include "platform/display/Screen.h"

#include "platform/display/Image.h"
#include "platform/display/MeshBatch.h"
#include "platform/display/NativeStage.h"
#include "platform/display/SectorQuad.h"
#include "platform/display/Sprite3D.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/SubTexture.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "support/GameTest.h"
#include "support/Near.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class Screens : public GameTest {
protected:
    Screens() { native->setWindowSize(200, 160); }

    /// Letterboxed by 20 above and below.
    static Ref<Screen> started() {
        // The stage takes only the whole part of this height: 120.6 becomes 120.
        const auto screen = make<Screen>(Rect{0, 20, 200, 120.6}, [] { return make<Sprite>(); });
        screen->start();
        return screen;
    }

    const Ref<NativeStage> native = NativeStage::instance();
};

TEST_F(Screens, MakeTheirRootInTheNextTurnAndNeedNoGpu) {
    const auto screen = started();
    std::string heard;
    // Both listeners are added after start() and still hear their events, because start() raises
    // neither on the spot.
    screen->addEventListener(Screen::EVENT_CONTEXT_CREATED, [&] { heard += "context "; });
    screen->addEventListener(Screen::EVENT_ROOT_CREATED, [&] { heard += "root"; });
    EXPECT_FALSE(screen->root());

    advanceFrames(3);
    EXPECT_EQ(heard, "context root");
    EXPECT_EQ(screen->root()->stage(), screen->stage());
    EXPECT_EQ(screen->stage()->stageHeight(), 120);
    EXPECT_FALSE(GpuContext::isRunning());

    screenshot();
    GpuContext::loseAndRestore();
    // The screenshot and the restoring add one context event between them, and the root is not
    // made a second time.
    EXPECT_EQ(heard, "context rootcontext ");
}

TEST_F(Screens, StoppingFreezesTheGameButNotTheNativeStage) {
    const auto screen = started();
    const auto actor = screen->stage()->addNew<Sprite>();
    int gameFrames = 0, nativeFrames = 0;
    actor->addEventListener(Sprite::EVENT_STAGE_FRAME, [&] { ++gameFrames; });
    native->addNew<Sprite>()->addEventListener(Sprite::EVENT_STAGE_FRAME, [&] { ++nativeFrames; });
    Tween::to(actor, 1, {{"x", 100}});
    advanceFrames(5);
    const double reached = actor->x();

    screen->stop();
    advanceFrames(5);
    EXPECT_EQ(actor->x(), reached);
    screen->start();
    advanceFrames(1);
    EXPECT_GT(actor->x(), reached);
    actor->removeFromParent();
    advanceFrames(1);
    // Five frames before the stop and one after the restart; in the last frame the actor is off
    // the stage. The native count runs right through: 5 + 5 + 1 + 1.
    EXPECT_EQ(gameFrames, 6);
    EXPECT_EQ(nativeFrames, 12);
}

TEST_F(Screens, ANewOneTakesOverCleanly) {
    const auto splash = native->addNew<Sprite>();
    const auto first = started();
    settle();
    const auto oldRoot = first->root();
    Tween::to(oldRoot, 1, {{"x", 100}});

    // Replaced within the same turn, so its root factory must not run.
    make<Screen>(Rect{0, 0, 9, 9}, []() -> Ref<Sprite> { fail("replaced before its root was due"); });
    const auto second = started();
    // The old screen ends after the new one has begun, which must not disturb the new stage, its
    // tweens or Screen::current().
    first->stop();
    first->dispose();
    const auto actor = second->stage()->addNew<Sprite>();
    Tween::to(actor, 0.05, {{"x", 100}});
    advance(100);

    EXPECT_EQ(Screen::current(), second);
    EXPECT_TRUE(oldRoot->isDisposed());
    // Disposing the root ended its tween before time moved on, so x is still 0.
    EXPECT_EQ(oldRoot->x(), 0);
    EXPECT_EQ(actor->x(), 100);
    EXPECT_EQ(splash->stage(), native);
}

TEST_F(Screens, TheNativeStageFollowsTheWindowUntilTheGameHasLaidItselfOut) {
    int resizes = 0;
    native->addEventListener(Stage::EVENT_RESIZE, [&] { ++resizes; });
    advanceFrames(2);
    EXPECT_EQ(resizes, 1);
    Input::resizeWindow(200, 180);
    EXPECT_EQ(native->stageHeight(), 180);

    started()->stage()->setColor(kRed);
    Input::resizeWindow(600, 360);
    EXPECT_EQ(native->stageHeight(), 180);
    // The scale is the smaller of 600 / 200 = 3 and 360 / 180 = 2. At 2 the stage of 200 by 120
    // covers 400 by 240 pixels, starting at x = (600 - 400) / 2 = 100 and y = 20 * 2 = 40.
    EXPECT_EQ(countPixels(screenshot(), kRed), 400 * 240);
    EXPECT_THAT(screenshot(), hasPixel(100, 40, kRed));
    EXPECT_EQ(resizes, 2);

    native->setFullScreen(true);
    EXPECT_EQ(native->area(), (Rect{0, 0, 1920, 1080}));
    native->setFullScreen(false);
    EXPECT_EQ(native->area(), (Rect{0, 0, 200, 180}));
}

TEST_F(Screens, LieBetweenTheVideoPlaneAndTheNativeStage) {
    const auto screen = started();
    native->videoPlane()->addNew<Quad>(200, 150, kBlue);
    // Reaches past the screen above and below, so that rows 19 and 140 show the clipping to the
    // screen's area.
    screen->stage()->addNew<Quad>(100, 500, kRed)->setY(-100);
    native->addNew<Quad>(10, 160, kGreen)->setX(80);
    screen->showStats(Screen::Corner::bottomRight);
    advance(1100);

    const auto picture = screenshot();
    savePng(picture, "screen_layers");
    EXPECT_THAT(picture, hasPixel(50, 19, kBlue));
    EXPECT_THAT(picture, hasPixel(50, 20, kRed));
    EXPECT_THAT(picture, hasPixel(50, 140, kBlue));
    // The red quad ends at x = 100; beside it the screen's own black hides the video plane.
    EXPECT_THAT(picture, hasPixel(150, 50, kBlack));
    EXPECT_THAT(picture, hasPixel(85, 50, kGreen));
    EXPECT_THAT(picture, hasPixel(120, 92, 0xFFFFFFFF)) << "the F of FPS";

    screen->visible = false;
    EXPECT_THAT(screenshot(), hasPixel(50, 50, kBlue));
}

TEST_F(Screens, SectorsAndBatchesDrawATrimmedPictureAsAnImageDoes) {
    const auto pixels = make<Picture>(32, 32, kRed);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < y; ++x) pixels->setPixel(x, y, kGreen);
    const auto trimmed =
        make<SubTexture>(Texture::fromPicture(*pixels), Rect{4, 2, 24, 20}, Rect{-10, -6, 40, 40});
    const auto image = make<Image>(trimmed);
    const auto whole = paint(image, 40, 40);

    const auto batch = make<MeshBatch>();
    batch->addQuad(*image);
    EXPECT_THAT(paint(batch, 40, 40), looksLike(whole, 1));

    const auto sector = make<SectorQuad>(40, 40);
    sector->setTexture(trimmed);
    // Leaves out the last quarter, the top left 20 by 20 of the square. The image gets the same
    // gap from an inverted mask of that size.
    sector->setRatio(0.75);
    const auto threeQuarters = make<Quad>(20, 20);
    image->setMask(threeQuarters);
    image->maskInverted = true;
    EXPECT_THAT(paint(sector, 40, 40), looksLike(paint(image, 40, 40), 1));
}

TEST_F(Screens, ATiltedPlaneIsDrawnWhereItIsHit) {
    const auto screen = started();
    const auto card = screen->stage()->addNew<Sprite3D>();
    const auto face = card->addNew<Quad>(50, 60, kRed);
    card->setPivot(25, 30);
    card->setPosition(80, 60);
    card->setScaleX(2);
    card->setRotationZ(0.3);
    card->rotationY = 0.9;

    const auto picture = screenshot();
    savePng(picture, "screen_tilted");
    int disagreements = 0;
    for (int y = 20; y < 140; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Pixels are tested at their centres, hence the halves.
            const bool isHit = screen->stage()->hitTest(screen->fromNative({x + 0.5, y + 0.5})) == face;
            disagreements += isHit != (picture->pixel(x, y) == kRed);
        }
    }
    // Keeps the comparison from passing on an empty picture. The few disagreements allowed below
    // leave room for pixels on the edges.
    EXPECT_GT(countPixels(picture, kRed), 2000);
    EXPECT_LT(disagreements, 5);
}

}  // namespace
}  // namespace quorin::test
