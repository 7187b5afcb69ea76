/*
 * Drives the developers' tools through simulated keys and touches and checks what they do on the
 * stage. It covers stepping through blend modes, handing the keyboard from fighter to fighter, the
 * circle for measuring distance, and the viewer that opens when a compressed texture fails to
 * load. Several tools keep their place or their instance in static members, so the order of steps
 * within a test matters.
 */
#include <gmock/gmock.h>

#include "game/debug/BlendModeDebug.h"
#include "game/fighter/BasicPerson.h"
#include "logic/debug/DebugCheckLen.h"
#include "logic/debug/StartFightDebug.h"
#include "movie/ZTexture.h"
#include "platform/display/Quad.h"
#include "platform/gpu/BlendMode.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "support/engine/Actors.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/ViewTexture.h"

namespace quorin::test {
namespace {

using DevTools = ActorTest;

TEST_F(DevTools, TheBlendCycleAppliesAPairAndThenMovesOnWrappingBothWays) {
    const auto square = make<Quad>(50, 50);
    root->addChild(square);
    BlendModeDebug::debug(square);

    // A key applies the current pair first and moves afterwards, so the first press shows 0_0 and
    // leaves the cycle at 0_1.
    Input::pressKey(KeyCode::UP);
    EXPECT_EQ(square->blendMode().name(), "0_0");
    EXPECT_EQ(square->blendMode().factors(),
              (BlendFactors{BlendFactor::destinationAlpha, BlendFactor::destinationAlpha}));
    EXPECT_EQ(logged("0,0,destinationAlpha,destinationAlpha"), 1);
    Input::pressKey(KeyCode::UP);
    EXPECT_EQ(square->blendMode().name(), "0_1");

    // Back past the start: from 0_2 to 0_1, 0_0, and on to 9_9.
    for (int step = 0; step < 3; ++step) Input::pressKey(KeyCode::DOWN);
    // The three presses applied 0_2, 0_1 and 0_0; this one applies the 9_9 reached by wrapping and
    // moves on to 9_8.
    Input::pressKey(KeyCode::DOWN);
    EXPECT_EQ(square->blendMode().name(), "9_9");
    EXPECT_EQ(square->blendMode().factors(), (BlendFactors{BlendFactor::zero, BlendFactor::zero}));

    // A touch steps forward, and a later call keeps the place.
    const auto other = make<Quad>(50, 50);
    root->addChild(other);
    BlendModeDebug::debug(other);
    // Applies the 9_8 left by the last key, now to the new square, and steps forward to 9_9.
    Input::tap({10, 10});
    EXPECT_EQ(other->blendMode().name(), "9_8");
    Input::pressKey(KeyCode::UP);
    EXPECT_EQ(other->blendMode().name(), "9_9");
    Input::pressKey(KeyCode::UP);
    EXPECT_EQ(other->blendMode().name(), "0_0");
}

TEST_F(DevTools, FightDebugPassesTheKeyboardFromFighterToFighter) {
    // Started once with no fighters present, which must do no harm to the later start.
    StartFightDebug::start();
    std::vector<Ref<BasicPerson>> fighters;
    for (double x : {200, 400, 600}) {
        const auto fighter = addFighter(ActorClip::standard(), x).as<BasicPerson>();
        fighters.push_back(fighter);
    }
    ASSERT_EQ(world->persons.size(), 3u);
    // A value beyond the three fighters, to show that starting again sets the index back to 0.
    StartFightDebug::ti = 5;
    StartFightDebug::start();
    EXPECT_TRUE(ZGameSprite::isDebugArea);
    EXPECT_EQ(StartFightDebug::ti, 0);
    EXPECT_FALSE(fighters[0]->isContralStop());

    Input::pressKey(KeyCode::TAB);
    EXPECT_TRUE(fighters[0]->isContralStop());
    EXPECT_FALSE(fighters[1]->isContralStop());
    // Two more presses go from fighter 1 to 2 and wrap to 0, who gets the controls back.
    Input::pressKey(KeyCode::TAB);
    Input::pressKey(KeyCode::TAB);
    EXPECT_EQ(StartFightDebug::ti, 0);
    EXPECT_FALSE(fighters[0]->isContralStop());

    Input::pressKey('1');
    EXPECT_GE(logged("hp:100"), 1);
}

TEST_F(DevTools, TheDistanceCircleIsAsWideAsItsRadius) {
    const auto circle = make<DebugCheckLen>();
    EXPECT_EQ(circle->name, "测距工具");
    // width() gives the radius, not the full extent, so the drawn shape is about twice as wide.
    EXPECT_EQ(circle->width(), 500);
    circle->setWidth(250);
    EXPECT_EQ(circle->width(), 250);
    const Rect bounds = circle->getChildAt(0)->getBounds(circle);
    // The shape is drawn with a radius of 502 at full size. Setting 250 of 500 halves it: 2 * 502
    // * 0.5 = 502.
    EXPECT_NEAR(bounds.width, 2 * 502 * 0.5, 1);
    // The circle is centred on its origin, so its left edge lies half its width to the left.
    EXPECT_NEAR(bounds.x, -bounds.width / 2, 0.01);
}

TEST_F(DevTools, ACompressedTextureThatCannotBeUploadedOpensTheTextureViewer) {
    // Three bytes are too few for a texture, so loading fails each time.
    EXPECT_FALSE(ZTexture::fromAtfData(make<Bytes>("ATF")));
    EXPECT_FALSE(ViewTexture::instance) << "no message and no viewer without the asset manager";

    // Creates the manager, after which the same failure is reported and opens the viewer.
    ZAssetManager::getInstance();
    EXPECT_FALSE(ZTexture::fromAtfData(make<Bytes>("ATF")));
    EXPECT_TRUE(takeError("加载ATF资源异常:"));
    ASSERT_TRUE(ViewTexture::instance);
    EXPECT_TRUE(ViewTexture::instance->parent());

    // Disposing also clears the static instance; otherwise the last check would find this viewer.
    ViewTexture::instance->dispose();
    EXPECT_FALSE(ZTexture::fromAtfData(nullptr));
    EXPECT_TRUE(takeError("加载ATF资源为空"));
    EXPECT_FALSE(ViewTexture::instance) << "empty data opens nothing";
}

}  // namespace
}  // namespace quorin::test
