/*
 * Runs the effects that accompany a scene change: EffectLogic covers the stage with a snapshot and
 * wipes or fades it away, and ZDisplacementMapEffect sends a wave out from a world point.
 * EffectLogic is used in a fixed order: show(), then the change behind the snapshot, then start()
 * with a callback. Its instance is cleared when the transition ends, so the next one begins with
 * getInstance() again. The tests step the time themselves and then look at pixels, at the effects'
 * fields and at the log.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/effect/EffectLogic.h"
#include "game/effect/ZDisplacementMapEffect.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/filters/DisplacementMapFilter.h"
#include "platform/picture/Picture.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

// Screenshots are compared with the alpha byte included, while a quad takes only the colour, hence
// the mask: 0xFF3060C0 becomes 0x3060C0.
constexpr uint32_t kOld = 0xFF3060C0;
constexpr uint32_t kNew = 0xFFE0A040;

class TransitionsTest : public WorldTest {
public:
    TransitionsTest() {
        makeWorld();
        // Added after the world and as large as the screen, so it hides the world and a pixel
        // shows the old or the new colour.
        cover = make<Quad>(kWidth, kHeight, kOld & 0xFFFFFF);
        root->addChild(cover);
    }

    /// The scene changes behind the snapshot.
    void changeScene() const { cover->setColor(kNew & 0xFFFFFF); }

    Ref<Quad> cover;
    // A count rather than a flag, so that a callback run twice fails the checks too.
    int finished = 0;
    Function finish = Function([this] { ++finished; });
};

TEST_F(TransitionsTest, WipeErasesTheSnapshotFromTheLeftAndThenCallsBack) {
    const auto effect = EffectLogic::getInstance();
    effect->show(0);
    changeScene();
    EXPECT_THAT(screenshot(), hasPixel(640, 360, kOld)) << "the snapshot hides the change";

    effect->start(finish, 500);
    advance(420);
    const auto halfway = screenshot();
    savePng(halfway, "transition-wipe");
    EXPECT_THAT(halfway, hasPixel(20, 360, kNew)) << "the left is wiped first";
    EXPECT_THAT(halfway, hasPixel(1260, 360, kOld));
    EXPECT_EQ(finished, 0);

    // 620 ms in all, past the 500 given to start().
    advance(200);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(EffectLogic::instance);
    EXPECT_THAT(screenshot(), hasPixel(1260, 360, kNew));
    EXPECT_EQ(root->numChildren(), 2) << "the world and the cover, no snapshot";
}

TEST_F(TransitionsTest, FadeTakesItsTimeAndAShowAfterItIsOpaqueAgain) {
    auto effect = EffectLogic::getInstance();
    effect->show();
    changeScene();
    effect->start(finish, 1000, 1);
    advance(500);
    EXPECT_EQ(finished, 0);
    // Half of the 1000 ms has passed, so half of the alpha is left; the tolerance of 0.05 allows
    // for 50 ms of frame steps.
    EXPECT_NEAR(effect->img->alpha(), 0.5, 0.05);
    advance(600);
    EXPECT_EQ(finished, 1);

    // The finished fade left its image transparent. A new show() has to begin at alpha 1, or the
    // next scene change would be visible through it.
    effect = EffectLogic::getInstance();
    effect->show(0);
    EXPECT_EQ(effect->img->alpha(), 1);
    EXPECT_THAT(screenshot(), hasPixel(640, 360, kNew));
    effect->start(finish);
    advance(700);
    EXPECT_EQ(finished, 2);
}

TEST_F(TransitionsTest, AMissingBrushEndsTheTransitionWithItsCallback) {
    // The brush is overwritten with text that does not decode as a picture, before the wipe asks
    // for it. The callback must still come, since a story waiting for it would otherwise stand
    // still.
    writeAppFile("/res/other/shuaxiao.png", "not a picture");
    allowErrors();
    const auto effect = EffectLogic::getInstance();
    effect->show(0);
    changeScene();
    effect->start(finish);
    EXPECT_TRUE(advanceUntil([&] { return finished == 1; }, 2000));
    EXPECT_FALSE(EffectLogic::instance);
    EXPECT_GT(logged("no brush picture"), 0);
    EXPECT_THAT(screenshot(), hasPixel(640, 360, kNew)) << "the snapshot is gone";
}

TEST_F(TransitionsTest, ACallbackThatThrowsIsTracedAndGoesNoFurther) {
    const auto effect = EffectLogic::getInstance();
    effect->show(0);
    // The exception is thrown while advance() runs. If it got out of the effect, it would end this
    // test there instead of reaching the log check.
    effect->start(Function([] { throw std::runtime_error("broken story"); }), 100, 1);
    advance(200);
    EXPECT_EQ(logged("EffectLogic:broken story"), 1);
    EXPECT_FALSE(EffectLogic::instance);
}

TEST_F(TransitionsTest, AWaveGrowsAndRelaxesOnItsWorldPointAndThenLeavesTheWorld) {
    const auto wave = ZDisplacementMapEffect::getInstance();
    wave->show(Point{600, 400}, 10, 0.5, 200);
    ASSERT_TRUE(wave->dmf);
    EXPECT_EQ(wave->dmf->channelX, DisplacementMapFilter::RED);
    advance(250);
    // The wave rises to its full 200 in half of its 0.5 s and falls back in the other half, so 250
    // ms is the peak. The two axes move with opposite signs.
    EXPECT_NEAR(wave->dmf->scaleX, 200, 20) << "the first half, 0.25 s";
    EXPECT_NEAR(wave->dmf->scaleY, -200, 20);
    EXPECT_GT(wave->mt->width(), wave->t->width() * 5) << "the map has grown";
    savePng(screenshot(), "transition-wave");

    // A second wave elsewhere starts afresh there.
    wave->show(Point{200, 400}, 10, 0.5, 100);
    advance(20);
    // The first wave stood near 200 when the second began, so a value below 30 shows that the
    // scale was reset. A linear rise to 100 in 250 ms would be at about 8 here.
    EXPECT_LT(wave->dmf->scaleX, 30);
    advance(600);
    EXPECT_FALSE(wave->dmf) << "the wave has ended";
    EXPECT_TRUE(wave->t) << "the base map stays";

    // Set once dmf is empty, so the check below shows that show() made no new filter.
    world->noShowMapEffect = true;
    wave->show(Point{600, 400});
    EXPECT_FALSE(wave->dmf);
}

using SceneWipeTest = WorldTest;

// A story changes the scene behind the snapshot: the wipe uncovers the next scene from the left, behind the
// brush, while the right still shows the last frame of the old one.
TEST_F(SceneWipeTest, TheBrushUncoversTheNextSceneFromTheLeft) {
    library("effect", "other");
    makeWorld("灯光展示_夜路");
    world->setLightType(1);
    watchman(520)->name = "user";
    advance(100);
    const auto before = screenshot();
    const auto effect = EffectLogic::getInstance();
    effect->show(0);
    // The snapshot is taken before the old world is disposed and has to outlive it.
    world->dispose();
    makeWorld();
    watchman(700);
    advance(50);
    EXPECT_THAT(screenshot(), looksLike(before, 2)) << "the snapshot hides the change";

    int finished = 0;
    // The lambda refers to a local variable, so the transition must end within this test; the
    // ASSERT below makes sure of it.
    effect->start(Function([&] { ++finished; }));
    advance(420);
    const auto halfway = screenshot();
    savePng(halfway, "scene-wipe");
    advance(200);
    ASSERT_EQ(finished, 1);
    const auto after = screenshot();
    const Point left{20, 660};
    const Point right{1260, 660};
    // The halfway frame is compared with the final frame on the left and with the first frame on
    // the right, so no colours of the scenes need to be written down here.
    EXPECT_THAT(halfway, hasPixel(left.x, left.y, after->pixel(left.x, left.y), 6)) << "the new scene";
    EXPECT_THAT(halfway, hasPixel(right.x, right.y, before->pixel(right.x, right.y), 6)) << "the old one";
    // Shows that the two scenes differ at the right point; if they were alike there, the check
    // before it would prove nothing.
    EXPECT_THAT(after, testing::Not(hasPixel(right.x, right.y, before->pixel(right.x, right.y), 6)));
}

}  // namespace
}  // namespace quorin::test
