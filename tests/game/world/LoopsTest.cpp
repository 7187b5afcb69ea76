/*
 * Steps endless rows, a two-copy loop, layer zooms, trails and flames, and checks positions, child
 * counts and lifetimes between the steps. Rows and loops move by a fixed amount a frame, so their
 * tests count frames, while zooms, fades and flame gaps are measured in game time. A moving row is
 * put under root before it is stepped, and a trail is told of its owner's move by flushMove.
 */
#include <gmock/gmock.h>

#include "WorldFixture.h"
#include "game/world/FireEffectLogic.h"
#include "game/world/LoopDisplayLogic.h"
#include "game/world/LoopHV.h"
#include "game/world/ZBackground.h"
#include "movie/FollowTileX.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::DoubleNear;

/// Endless rows, punch zooms, trails and flames, in the cave.
class LoopsTest : public WorldTest {
public:
    LoopsTest() {
        makeWorld("幽洞");
        advanceFrames(1);
    }

    static Ref<Image> picture(double width, double height) {
        return make<Image>(Texture::fromColor(static_cast<int>(width), static_cast<int>(height)));
    }
};

TEST_F(LoopsTest, ARowOfTilesCoversTheViewAndJumpsBackAfterOnePicture) {
    const auto right = make<LoopDisplayLogic>(picture(100, 20), 250, 3);
    EXPECT_EQ(right->contSP->numChildren(), 5) << "ceil(2.5) + ceil(0.03), and one more";
    EXPECT_THAT(right->width(), DoubleNear(500, 1e-9));
    // A row moving right starts at 250 - 500 = -250: its right end meets the view's right edge and
    // the spare tiles wait on the left.
    EXPECT_EQ(right->contSP->x(), -250);
    root->addChild(right);
    advanceFrames(33);
    EXPECT_EQ(right->contSP->x(), -250 + 99);
    // The row returns to -250 and not to -248: the 2 beyond one picture are not carried over.
    advanceFrames(1);
    EXPECT_EQ(right->contSP->x(), -250) << "the 34th frame has moved 102, past one picture";

    const auto left = make<LoopDisplayLogic>(picture(100, 20), 250, -3);
    // ceil(2.5) is 3 and ceil(-0.03) is 0, and one more makes 4. Moving left, the row starts at 0
    // with its spare part on the right.
    EXPECT_EQ(left->contSP->numChildren(), 4);
    EXPECT_EQ(left->contSP->x(), 0);

    const auto still = make<LoopDisplayLogic>(picture(100, 20), 250, 0);
    root->addChild(still);
    advanceFrames(5);
    EXPECT_EQ(still->contSP->x(), 0) << "speed 0 is a still, tiled picture";

    // An empty sprite has width 0, by which the view cannot be divided into tiles.
    const auto empty = make<LoopDisplayLogic>(make<Sprite>(), 250, 3);
    EXPECT_EQ(empty->contSP->numChildren(), 0) << "nothing to tile, and nothing without width either";
}

TEST_F(LoopsTest, EachTileTakesTheTransformationOfTheLayersHolder) {
    const auto holder = make<Sprite>();
    holder->addChild(picture(100, 20));
    holder->setScale(2);
    holder->setY(30);
    const auto row = make<LoopDisplayLogic>(holder, 500, 0);
    EXPECT_EQ(row->y(), 30);
    ASSERT_EQ(row->contSP->numChildren(), 4) << "ceil(500 / 200), and one more";
    for (int i = 0; i < 4; ++i) {
        // Measured in the row's own space, so the holder's scale of 2 has to show in each tile:
        // 100 by 20 becomes 200 by 40.
        const Rect tile = row->contSP->getChildAt(i)->getBounds(row->contSP);
        EXPECT_THAT(tile.x, DoubleNear(200 * i, 1e-9)) << i;
        EXPECT_THAT(tile.width, DoubleNear(200, 1e-9)) << i;
        EXPECT_THAT(tile.height, DoubleNear(40, 1e-9)) << "scaled down the height too: " << i;
    }
}

TEST_F(LoopsTest, TwoCopiesTakeTurnsAndTheSecondJumpsFirstWhenMovingRight) {
    const auto holder = root->addNew<Sprite>();
    const auto piece = holder->addNew<Image>(Texture::fromColor(100, 10));
    const auto loop = make<LoopHV>(piece, true);
    ASSERT_TRUE(loop->d1 && loop->d2);
    EXPECT_FALSE(piece->visible());
    EXPECT_EQ(loop->d2->x(), 95);
    int resets = 0;
    Ref<DisplayObject> lastReset;
    const Function counter([&](const Value& d) {
        ++resets;
        lastReset = d.as<DisplayObject>();
    });
    loop->addResetDisplayListener(counter);
    loop->addResetDisplayListener(counter);
    loop->start(3);
    // Two frames at 3 take copy 2 from 95 to 101, past the piece's width of 100, so it is the
    // first to jump.
    advanceFrames(2);
    EXPECT_EQ(resets, 1) << "one listener, however often added";
    EXPECT_EQ(lastReset, loop->d2);
    EXPECT_EQ(loop->d2->x(), loop->d1->x() - 100 + 5) << "behind copy 1, overlapping it by 5";
    EXPECT_TRUE(loop->getBindArr(piece).isNull());
    loop->stop();
    const double resting = loop->d1->x();
    advanceFrames(3);
    EXPECT_EQ(loop->d1->x(), resting);
}

TEST_F(LoopsTest, APunchZoomIsNotRestartedByAWeakerOneAndEndsOnTheGameClock) {
    const auto group = world->bgSp;
    group->setScale(1.5, 200);
    // The qualified call reads the display's real scale. The group's own scaleX() answers with the
    // layers' scale and does not show the punch.
    EXPECT_EQ(group->DisplayObject::scaleX(), 1.5);
    EXPECT_EQ(group->scaleX(), world->bgScale()) << "the layers' own scale stays";
    group->setScale(1.3, 200);
    EXPECT_EQ(group->DisplayObject::scaleX(), 1.5);
    advance(100);
    // The stronger zoom starts at 100 ms and should last until 300. The first would have ended at
    // 200, so the check at 250 shows that its timer is gone, and the one at 310 that the second
    // has run out.
    group->setScale(1.6, 200);
    EXPECT_EQ(group->DisplayObject::scaleX(), 1.6);
    advance(150);
    EXPECT_EQ(group->DisplayObject::scaleX(), 1.6) << "the first timer was cancelled";
    advance(60);
    EXPECT_EQ(group->DisplayObject::scaleX(), 1);

    // The pool, spores, fog, the floor, and the stone teeth: five steps, of which the floor took the fourth.
    EXPECT_THAT(group->resize(1280, 720, 2560, 0, 0.1), DoubleNear(0.5, 1e-9));
    // Three steps of 0.1 come before the fourth layer, which gives the floor 0.3, while the call
    // returns the value after all five.
    EXPECT_THAT(group->floorScale, DoubleNear(0.3, 1e-9));
}

TEST_F(LoopsTest, ATrailGrowsWithTheDistanceAndLaysOneTilePerSpacing) {
    const auto effects = library("effect", "other");
    const auto owner = world->floorSp->addNew<ZClip>(effects, "特效火");
    owner->setX(200);
    const auto flame = make<ZClip>(effects, "特效火");
    const double spacing = 0.7 * flame->width();
    ASSERT_GT(spacing, 0);
    const auto trail = make<FollowTileX>(flame, Value::record({{"isFloor", true}, {"ftx", true}}), owner);
    world->floorSp->addChild(trail);
    EXPECT_EQ(trail->numChildren(), 1);
    EXPECT_EQ(trail->clipRect()->width, 0) << "nothing shows before the owner moves";

    // One unit short of two spacings counts as one whole spacing. The later 1e-6 puts the distance
    // just past two, clear of rounding.
    owner->setX(200 + spacing * 2 - 1);
    trail->flushMove();
    EXPECT_EQ(trail->znum, 1);
    owner->setX(200 + spacing * 2 + 1e-6);
    trail->flushMove();
    EXPECT_EQ(trail->znum, 2);
    EXPECT_EQ(trail->numChildren(), 3);
    owner->setX(200);
    trail->flushMove();
    EXPECT_EQ(trail->numChildren(), 3) << "coming back only shrinks the mask";
    EXPECT_EQ(trail->clipRect()->width, 0);

    owner->dispose();
    advance(400);
    EXPECT_EQ(trail->alpha(), 1);
    advance(1200);
    EXPECT_TRUE(trail->isDisposed()) << "it lingered, faded and went";
    // A late request on a trail that is already disposed must return normally.
    trail->delayDispose();
}

// The lamp nightmare is a skin of the lantern ghost's clips, whose own pictures are not loaded for it.
TEST_F(LoopsTest, TheTrailOfASkinnedRushIsTiledInTheSkinsPictures) {
    const Value keeper = library("keeper", "person");
    const auto owner = Util::newPerson(keeper).as<BasicPerson>();
    ASSERT_TRUE(owner && owner->defSkinObj.same(keeper));
    owner->setX(400);
    world->addPerson(owner, 1);
    Ref<FollowTileX> trail;
    // The listener goes on before the label is played, because the event is how the test gets hold
    // of the trail.
    owner->addEventListener(ZClip::EVENT_ADD_EFFECT_FLOOR,
                            Function([&](const Event& event) { trail = event.data.as<FollowTileX>(); }));
    owner->gotoPlayLabel("火冲");
    ASSERT_TRUE(advanceUntil([&] { return trail != nullptr; }, 1000));
    ASSERT_GT(trail->addW, 0);
    const double start = owner->x();
    owner->setX(start + trail->addW * 2.5);
    trail->flushMove();
    ASSERT_EQ(trail->numChildren(), 3);
    // The first mark cools and goes while the rush lays more.
    trail->srcZM->dispose();
    // The source clip is disposed by now, yet a distance of 3.5 spacings must still lay a third
    // tile, in the skin's picture.
    owner->setX(start + trail->addW * 3.5);
    trail->flushMove();
    EXPECT_EQ(trail->znum, 3);

    const auto scorch = keeper["ts"]["scorch"]["t"].as<Texture>();
    ASSERT_TRUE(scorch);
    int tiles = 0;
    for (int i = 0; i < trail->numChildren(); ++i) {
        const auto tile = trail->getChildAt(i).as<ZClip>();
        // The disposed first mark may still be among the children. Without it, the three tiles
        // laid by distance remain.
        if (!tile || tile->isDispose()) continue;
        ++tiles;
        ASSERT_EQ(tile->numChildren(), 1) << "tile " << i;
        const auto shown = tile->getChildAt(0).as<Image>();
        ASSERT_TRUE(shown) << "tile " << i;
        EXPECT_EQ(shown->texture(), scorch) << "tile " << i;
    }
    EXPECT_EQ(tiles, 3);
}

TEST_F(LoopsTest, FlamesRestartOnlyAfterAGapAndChainWhileOn) {
    const auto hero = watchman(400);
    const auto fire = make<FireEffectLogic>(hero);
    ASSERT_TRUE(fire->effectLib.isPresent());
    fire->start();
    const auto first = fire->currFire;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), hero->parent());
    // The flame lies directly above the hero in the same parent, so it is drawn over him and under
    // whatever comes next.
    EXPECT_EQ(first->parent()->getChildIndex(first), first->parent()->getChildIndex(hero) + 1);
    ASSERT_TRUE(advanceUntil([&] { return fire->currFire != first; }, 2000))
        << "the third frame starts another";

    fire->stop();
    advance(200);
    const auto before = fire->currFire;
    fire->start();
    EXPECT_EQ(fire->currFire, before) << "too soon after the stop";
    // Stopped once more, so that at least 301 ms have passed whichever of the two stops the gap is
    // counted from.
    fire->stop();
    advance(301);
    fire->start();
    EXPECT_NE(fire->currFire, before);
}

}  // namespace
}  // namespace quorin::test
