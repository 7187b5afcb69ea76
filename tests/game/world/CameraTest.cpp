/*
 * Runs the world's camera in the sample scene, by moving fighters or naming sections and reading
 * back the view in world units. Requests pass from the world to world->cl, which eases the content
 * and sends the finish event. Three values tell a zoom: cameraScaleNum() is the target,
 * srcCameraScale the base to which momentary zooms return, and zwc->scaleX() what is drawn at the
 * moment. The screen is 1280 by 720 and the scene 6400 wide, so at scale 1 a view centred on x
 * spans x - 640 to x + 640.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "WorldFixture.h"
#include "game/camera/CameraLogic.h"
#include "game/camera/MutilePersonCamera.h"
#include "game/input/ZContral.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorldContent.h"
#include "platform/display/Quad.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"

namespace quorin::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

class CameraTest : public WorldTest {
public:
    CameraTest() {
        makeWorld();
        advanceFrames(1);
    }

    /// Lets the camera come to rest.
    void settleCamera() {
        bool isIdle = false;
        const Function fin([&](const Event&) { isIdle = true; });
        // The listener writes to a local, so the same Function object must be removed before this
        // returns. Only a finish sent after this point counts.
        world->cl->addEventListener(CameraLogic::EVENT_CAMERA_FIN, fin);
        EXPECT_TRUE(advanceUntil([&] { return isIdle; }, 20'000));
        world->cl->removeEventListener(CameraLogic::EVENT_CAMERA_FIN, fin);
    }

    Ref<BasicPerson> followed(double x) {
        const auto hero = watchman(x);
        world->addFollowCameraDisplay(hero, 0.2, 0);
        return hero;
    }
};

TEST_F(CameraTest, FollowsTheHeroWithoutZooming) {
    const auto hero = followed(2000);
    settleCamera();
    EXPECT_THAT(world->getCameraX(), DoubleNear(hero->cameraX(), 0.05));
    EXPECT_EQ(world->getCameraScale(), 1);
    EXPECT_EQ(world->getCameraBottom(), 720) << "the view stays on the stage";

    // Centred on 6260 the view would end at 6900, so the world's end at 6400 has to stop it.
    hero->setX(6260);
    world->flushCamera();
    settleCamera();
    EXPECT_THAT(world->getCameraRight(), DoubleNear(6400, 1e-6)) << "and inside it";
}

TEST_F(CameraTest, LocksOnASectionAndComesBack) {
    int arrivals = 0;
    // The value given after the callback is handed to it as cs. As 1 and 10 add up, the sum also
    // tells which calls were made: 1 after the lock, 11 after the unlock.
    const Function arrived([&](const Value& cs) { arrivals += cs.toInt(); });
    world->gotoCamera("2", arrived, 1);
    EXPECT_EQ(arrivals, 1) << "a view beside the box arrives at once";
    EXPECT_EQ(world->currCameraLabel(), "2");
    EXPECT_EQ(world->leftBorder, 1600);
    EXPECT_EQ(world->rightBorder, 3800);
    EXPECT_EQ(world->getCameraLeft(), 1600);

    // Neither the section already held nor an unknown label calls back or changes the lock.
    world->gotoCamera("2", arrived, 1);
    world->gotoCamera("无此镜头", arrived, 1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(world->currCameraLabel(), "2");

    world->cameraUnlock(arrived, 10, 0.05);
    EXPECT_TRUE(world->currCameraLabel().isNull());
    EXPECT_EQ(world->leftBorder, 0);
    EXPECT_EQ(world->rightBorder, 6400);
    EXPECT_EQ(arrivals, 11);
}

// A held section whose end is not the world's lets the view reach on past it by the fight buttons' share of
// the screen, so that a hero held at that end stands left of the buttons; the world's own end bounds it.
TEST_F(CameraTest, ReachesPastTheEndOfAHeldSectionShortOfTheWorldsEnd) {
    const auto hero = followed(3700);
    world->gotoCamera("2", nullptr, 1);
    // Were the view held to the section, it would end at 3800, only halfX to the right of the
    // hero. The margin asked for below is 0.19 × 1280, about 243.
    hero->setX(3800 - hero->halfX);
    world->flushCamera();
    settleCamera();
    EXPECT_EQ(world->rightBorder, 3800) << "the hero is held at the section's end";
    EXPECT_GT(world->getCameraRight() - hero->x(), 0.19 * Util::stageW);

    world->cameraUnlock(nullptr, nullptr, 0.05);
    hero->setX(6400 - hero->halfX);
    world->flushCamera();
    settleCamera();
    EXPECT_THAT(world->getCameraRight(), DoubleNear(6400, 1e-6)) << "not past the world's end";
}

TEST_F(CameraTest, WaitsUntilTheViewComesInsideANarrowBox) {
    // Centred on 4050 the view spans 3410 to 4690 and covers the whole box, which starts at 3880
    // and is 520 wide. The callback has to wait until the zoom towards 1280 / 520, about 2.46, has
    // brought the left edge inside.
    world->cameraMoveToP(4050, 400);
    settleCamera();
    bool isArrived = false;
    world->gotoCamera("石桥自动缩放", Function([&] { isArrived = true; }), nullptr, 0.05);
    EXPECT_FALSE(isArrived) << "the view still covers the box";
    EXPECT_EQ(world->cameraScaleNum(), 1280.0 / 520) << "a box narrower than the screen fills its width";
    ASSERT_TRUE(advanceUntil([&] { return isArrived; }, 10'000));
    EXPECT_GT(world->getCameraLeft(), 3880 - 1e-6);
}

TEST_F(CameraTest, ZoomsOutToKeepTwoFightersInView) {
    const auto hero = followed(1000);
    const auto foe = watchman(2200, 1, "2");
    // The two stand 1200 apart, which leaves 80 of a view 1280 wide for both margins. At the least
    // scale of 0.75 the view is 1280 / 0.75, about 1707 wide.
    world->addFollowCameraDisplay(foe, 0.2, 0);
    // The group is framed again at every zoom step, so the camera never quite rests.
    advance(3000);
    EXPECT_THAT(world->zwc->scaleX(), DoubleNear(0.75, 1e-3)) << "the scene's widest";
    EXPECT_LT(world->getCameraLeft(), hero->x());
    EXPECT_GT(world->getCameraRight(), foe->x());

    // The last one gone, the follow camera goes too, and gives back what it followed.
    world->removeFollowCameraDisplay(foe);
    EXPECT_TRUE(world->getIsMainFollow(hero));
    // The returned records are what setAllFollowCameraDisplay takes, so a caller who borrows the
    // camera must keep them to restore the follow.
    const Value records = world->removeAllFollowCameraDisplay();
    EXPECT_FALSE(world->followDisplay);
    ASSERT_EQ(records.size(), 1);
    world->setAllFollowCameraDisplay(records);
    EXPECT_TRUE(world->getIsMainFollow(hero));
}

TEST_F(CameraTest, KeepsTheLeadingFighterOfAGroupClearOfTheMovementPad) {
    const auto hero = followed(1000);
    // At 4000 apart the two cannot share even the widest view of about 1707, so the framing has to
    // favour one: the hero, who was followed first, stays in view.
    const auto foe = watchman(5000, 1, "2");
    world->addFollowCameraDisplay(foe, 0.2, 0);
    advance(3000);
    // The pad's reach is measured on the stage and not in the world, so the hero's place is turned
    // into stage coordinates before the two are compared.
    const auto onStage = [&] { return hero->parent()->localToGlobal({hero->x(), hero->y()}).x; };
    const double bare = onStage();

    hero->contralStart(library("RoundControl", "other"), 1);
    advance(3000);
    const double reach = ZContralView::shownReachFromLeft();
    EXPECT_GT(reach, 0.2 * kWidth) << "the stick stands at the bottom left";
    EXPECT_LT(bare, reach) << "a few of his widths from the edge, he was under it";
    EXPECT_GT(onStage() - 2 * hero->halfX * world->zwc->scaleX(), reach - 1);
    EXPECT_GT(world->getCameraRight(), hero->x()) << "and still in view";

    // Without the pad on show, the group's framing keeps its own margin.
    hero->zc->setVisible(false);
    advance(3000);
    EXPECT_EQ(ZContralView::shownReachFromLeft(), 0);
    EXPECT_NEAR(onStage(), bare, 1);
}

TEST_F(CameraTest, TakesTheZoomOfTheBoxThatTheHeroStandsIn) {
    world->noAutoCameraScaleMove = true;
    world->addAllAutoCameraScale();
    const auto hero = followed(1000);
    settleCamera();
    EXPECT_EQ(world->srcCameraScale, 1);

    hero->setX(4140);
    world->flushCamera();
    // flushCamera picks the base scale at once from where the hero stands; the drawn scale reaches
    // it only after easing.
    EXPECT_EQ(world->srcCameraScale, 1.2);
    settleCamera();
    EXPECT_THAT(world->zwc->scaleX(), DoubleNear(1.2, 1e-3));

    hero->setX(4600);
    world->flushCamera();
    EXPECT_EQ(world->srcCameraScale, 1) << "back to the scene's own outside every box";
}

// A wave and a story may wait on one box: taking away the one's listener leaves the other's.
TEST_F(CameraTest, CallsSectionListenersWhenTheCameraReachesTheirBox) {
    std::vector<std::string> calls;
    const Function wave([&](const Value& section, const Value& cs) {
        calls.push_back("wave:" + section["cameraLabel"].str() + cs.str());
    });
    const Function story([&](const Value&, const Value&) { calls.emplace_back("story"); });
    // The "!" comes back as the listener's second argument. For the removals further down the test
    // passes the very Function objects that it added.
    world->addAutoCameraListener("3", wave, "!");
    world->addAutoCameraListener("3", story);
    world->removeAutoCameraListener("3", story);
    world->addAutoCameraListener("无此镜头", story);

    // Once sections exist, every camera move turns the zoom back to the base scale, so it never rests.
    world->cameraMoveToP(4200, 400);
    advance(1000);
    EXPECT_TRUE(calls.empty());
    world->cameraMoveToP(5000, 400);
    advance(1000);
    ASSERT_FALSE(calls.empty());
    // The box may be reported again on later moves, so just the first call is compared, and the
    // rest are checked for the removed listener.
    EXPECT_EQ(calls.front(), "wave:3!");
    EXPECT_EQ(std::ranges::count(calls, "story"), 0);

    world->removeAutoCameraListener("3", wave);
    calls.clear();
    world->cameraMoveToP(5100, 400);
    advance(500);
    EXPECT_TRUE(calls.empty()) << "the record went with its last listener";
}

// A camera move processed with sections may move the camera again; a round that takes a millisecond or more
// must not start another from inside itself.
TEST_F(CameraTest, DoesNotProcessACameraMoveInsideItself) {
    world->addAutoCameraListener("3", Function([](const Value&, const Value&) {}));
    int depth = 0;
    int deepest = 0;
    world->addEventListener(ZWorld::EVENT_CAMERA_MOVE, Function([&](const Event&) {
                                ++depth;
                                deepest = std::max(deepest, depth);
                                // The clock is put 5 ms on before the nested move, so that a guard
                                // going by time alone would take it for a new round. The depth
                                // counter shows whether it got in.
                                Util::setTimestamp(ZSetTimeout::getNow() + 5);
                                world->cameraScale2(1.3, 1, 1);
                                --depth;
                            }));
    const auto hero = followed(600);
    world->cameraMoveToP(900, 400, 1.1);
    advanceFrames(3);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(hero->parent());
}

TEST_F(CameraTest, JoltsTheGroundButNotTheLanes) {
    const double amplitude = 5 * Util::powerScale;
    std::vector<double> jolts;
    double last = 0;
    world->shake(5);
    EXPECT_EQ(world->currShakePowerNum(), 5);
    for (int frame = 0; frame < 40; ++frame) {
        const double offset = world->floorSp->shakeY();
        // A jolt is counted when the offset leaves 0, so one that lasts several frames goes into
        // the list once, with its first offset.
        if (offset != 0 && last == 0) jolts.push_back(offset);
        last = offset;
        EXPECT_EQ(world->mosterSp->y(), 0);
        advanceFrames(1);
    }
    EXPECT_THAT(jolts, ElementsAre(1.5 * amplitude, amplitude, amplitude, amplitude, amplitude, amplitude));
    EXPECT_EQ(world->floorSp->shakeY(), 0);
    EXPECT_EQ(world->currShakeNum(), 0);

    world->shake(30);
    // The count is held to 20, and with noShake set a further shake leaves it as it was.
    EXPECT_EQ(world->currShakeNum(), 20);
    world->noShake = true;
    world->shake(3);
    EXPECT_EQ(world->currShakeNum(), 20);
}

TEST_F(CameraTest, ReturnsFromAMomentaryZoomAndKeepsTheLiftUntilTheNext) {
    world->cameraScale2(1.4);
    EXPECT_EQ(world->cameraScaleNum(), 1) << "nothing without a follow camera";

    const auto hero = followed(1000);
    settleCamera();
    world->cameraScale2(1.4, 0.05, 0.2, 500);
    EXPECT_LT(world->addCameraY, 0);
    EXPECT_EQ(world->cameraScaleNum(), 1.4);
    // The zoom was asked to last 500 ms, so 600 cover the return. That restores the scale alone;
    // addCameraY is cleared by the next cameraScale2 call.
    advance(600);
    EXPECT_EQ(world->cameraScaleNum(), 1) << "back to the base scale";
    EXPECT_LT(world->addCameraY, 0) << "the lift stays";
    world->cameraScale2(1);
    EXPECT_EQ(world->addCameraY, 0);

    world->backCamerScale(0.01, kNaN, kNaN, 500);
    EXPECT_FALSE(isNaN(world->delayBackCamera));
    // This second call comes while the first still waits. Once the delay is over, delayBackCamera
    // must be NaN again, its value when nothing is pending.
    world->backCamerScale(0.01, kNaN, kNaN, 500);
    advance(600);
    EXPECT_TRUE(isNaN(world->delayBackCamera));
    EXPECT_TRUE(hero->parent());
}

TEST_F(CameraTest, TweensTheCameraAndSaysSoBeforeItsCallback) {
    std::vector<std::string> order;
    world->cl->addEventListener(CameraLogic::EVENT_CAMERA_FIN,
                                Function([&](const Event&) { order.emplace_back("fin"); }));
    // With kNaN for the duration the move is made directly: the finish arrives, but the callback
    // is not called. A caller that waits for the callback must pass a duration.
    world->cameraMoveToTween(1500, kNaN, 1.2, kNaN, "easeOut", Function([&] { order.emplace_back("done"); }));
    EXPECT_EQ(world->cameraScaleNum(), 1.2);
    advanceFrames(2);
    EXPECT_THAT(order, ElementsAre("fin")) << "at once, and without the callback";

    order.clear();
    world->cameraMoveToTween(2000, 300, 1, 500, "easeOut", Function([&] { order.emplace_back("done"); }));
    advance(700);
    const auto done = std::ranges::find(order, "done");
    ASSERT_NE(done, order.end());
    ASSERT_NE(done, order.begin());
    EXPECT_EQ(*(done - 1), "fin");
    EXPECT_THAT(world->getCameraX(), DoubleNear(2000, 0.05));
}

TEST_F(CameraTest, KeepsEveryZoomToItsRules) {
    world->gotoBorderObj(world->getCameraObj("2"));
    EXPECT_EQ(world->leftBorder, 1600);
    EXPECT_EQ(world->getCameraLeft(), 0) << "only the borders move";
    world->cameraScale(0.5);
    EXPECT_EQ(world->cameraScaleNum(), 0.75) << "never wider than the scene allows";
    world->gotoBorderObj(world->getCameraObj("石桥自动缩放"));
    // The limit is the greater of two: 0.75 for the scene, and the screen's width over that of the
    // borders, 1280 / 520.
    world->cameraScale(0.5);
    EXPECT_EQ(world->cameraScaleNum(), 1280.0 / 520) << "nor than the borders";

    world->cameraScaleLock(true);
    world->cameraScale(3);
    EXPECT_EQ(world->cameraScaleNum(), 1280.0 / 520);
    world->cameraScaleLock(false);
    world->cameraScale(3);
    EXPECT_EQ(world->cameraScaleNum(), 3) << "no upper limit";
}

TEST_F(CameraTest, ZoomsOutForAFoeThrownAboveTheStage) {
    const auto hero = followed(1000);
    const auto foe = watchman(1200, 1, "2");
    advanceFrames(2);
    foe->setJumpY(-900);
    const double top = foe->getTop();
    ASSERT_LT(top, 0);
    world->addCheckCamera(foe);
    // A top of -100 would give 720 / 820, about 0.88, just enough to show the ground and the foe
    // together. From a top of -240 upwards 720 / 960 = 0.75 is the limit.
    EXPECT_THAT(world->cameraScaleNum(), DoubleNear(std::max(0.75, kHeight / (kHeight - top)), 1e-9));

    foe->setJumpY(0);
    world->checkCameraScale();
    EXPECT_LT(world->cameraScaleNum(), 1) << "the zoom stays while it is listed";
    world->removeCheckCamera(foe);
    EXPECT_EQ(world->cameraScaleNum(), 1) << "back to the base scale";
    EXPECT_TRUE(hero->parent());
}

TEST_F(CameraTest, MakesAWiderBaseScaleForAHeightThatDoesNotFit) {
    followed(1000);
    world->setMinCamerHeight(500);
    EXPECT_EQ(world->srcCameraScale, 1) << "a height smaller than the view changes nothing";
    // 720 / 900 = 0.8 becomes the base as well as the target, so momentary zooms return to it too.
    world->setMinCamerHeight(900);
    EXPECT_EQ(world->srcCameraScale, 0.8);
    EXPECT_EQ(world->cameraScaleNum(), 0.8);
}

TEST_F(CameraTest, TellsWhatIsInViewWhateverItsHeight) {
    const auto high = world->floorSp->addNew<Quad>(100, 100);
    // The view spans 0 to 1280, so a quad from 1200 to 1300 overlaps it and one that starts at
    // 1300 does not; y plays no part.
    high->setPosition(1200, -5000);
    EXPECT_TRUE(world->isCameraIn(high));
    high->setX(1300);
    EXPECT_FALSE(world->isCameraIn(high));
}

}  // namespace
}  // namespace quorin::test
