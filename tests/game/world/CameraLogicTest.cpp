/*
 * Tests the easing camera on its own, with no world around it: the camera moves and scales a
 * content sprite under a fixed screen. A call such as moveTo or cameraScale sets a target held to
 * the bounds, frames then carry the content to it, and the move and finish events are collected in
 * heard. Content x is the negative of the view's left edge times the scale, so a content moved
 * left shows what lies further right.
 */
#include <gmock/gmock.h>

#include "game/camera/CameraLogic.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "support/engine/EngineTest.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

/// The camera over a content three screens wide, whose camera area reaches 240 above world y 0.
class CameraLogicTest : public EngineTest {
public:
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 720;

    CameraLogicTest() : EngineTest(kWidth, kHeight) {
        content->addNew<Quad>(3840, 960)->setY(-240);
        root->addChild(content);
        camera = make<CameraLogic>(content);
        camera->resize(kWidth, kHeight, 3840, 960, 240, 720, nullptr);
        for (const Key type : {CameraLogic::EVENT_CAMERA_MOVE, CameraLogic::EVENT_CAMERA_FIN})
            camera->addEventListener(
                type, Function([this, type](const Event&) { heard.emplace_back(type.view()); }));
    }

    // The list is emptied once the finish is in, so that a later wait cannot be met by an old one.
    void settleCamera() {
        ASSERT_TRUE(advanceUntil([&] { return !heard.empty() && heard.back() == "EVENT_CAMERA_FIN"; }, 5000));
        heard.clear();
    }

    const Ref<Sprite> content = make<Sprite>();
    Ref<CameraLogic> camera;
    std::vector<std::string> heard;
};

TEST_F(CameraLogicTest, EasesIntoItsBoundsAndSaysWhenItHasArrived) {
    EXPECT_EQ(camera->maxRight, 0);
    // 1280 - 3840 = -2560 is as far left as the content may go. Downwards it may move by the 240
    // that the camera area reaches above y 0.
    EXPECT_EQ(camera->maxLeft, -2560);
    EXPECT_EQ(camera->maxUp, 240);
    EXPECT_EQ(camera->maxDown, 0);

    camera->moveTo(-9000, 100);
    EXPECT_EQ(camera->cameraX(), -2560) << "held at the bound";
    advanceFrames(1);
    EXPECT_EQ(content->x(), -512) << "a fifth of the way in the first frame";
    settleCamera();
    EXPECT_EQ(content->x(), -2560);
    EXPECT_EQ(content->y(), 100);
    EXPECT_EQ(camera->left(), 2560);
    EXPECT_EQ(camera->right(), 3840);

    // Even a move to where it stands ends with the finish, after the last move of that step.
    camera->moveTo(-2560, 100);
    advanceFrames(1);
    EXPECT_THAT(heard, ElementsAre("cameraMove", "EVENT_CAMERA_FIN"));
}

TEST_F(CameraLogicTest, StepsAMoveAndEndsItOnTheTarget) {
    camera->moveTo(-100, 0, 0.2, kNaN, 4);
    advanceFrames(2);
    // Four steps of -25 give -50 after two frames; easing by a fifth would stand at -36.
    EXPECT_EQ(content->x(), -50);
    settleCamera();
    EXPECT_EQ(content->x(), -100);

    camera->moveTo(-100, 0, 0.2, kNaN, 4);
    advanceFrames(1);
    EXPECT_THAT(heard, ElementsAre("cameraMove", "EVENT_CAMERA_FIN"))
        << "a step of 0 ends in its first frame";
}

TEST_F(CameraLogicTest, TakesALongFrameAsHalfASecond) {
    camera->cameraScale(2, kNaN, kNaN, 0.05);
    // Two seconds taken as 0.5 make 30 frames' worth at 0.05 each, which is the 1.5 below.
    camera->advanceTime(2);
    EXPECT_EQ(content->scaleX(), 2) << "1.5 times the rest passes the target, and snaps onto it";
    EXPECT_EQ(content->scaleY(), 2);
}

TEST_F(CameraLogicTest, HoldsZoomsToTheLeastScale) {
    camera->cameraScale(0.2, kNaN, kNaN);
    // The content must cover the screen both ways: 720 / 960 = 0.75 is more than 1280 / 3840, so
    // the height decides.
    EXPECT_EQ(camera->minCameraScale, 0.75);
    EXPECT_EQ(camera->cameraScaleNum, 0.75);
}

// A zoom done in one frame must leave the view inside the scene: the bounds are those of the new scale.
TEST_F(CameraLogicTest, KeepsTheViewInsideAfterAZoomOfOneFrame) {
    camera->moveTo(-2560, 0, 1);
    settleCamera();
    // At 0.75 the bound is 1280 - 2880 = -1600. With x left at -2560 the view would end at 3840 /
    // 0.75 = 5120, past the scene.
    camera->cameraScale(0.75, kNaN, kNaN, 0.05, 0.2, 0);
    advanceFrames(1);
    EXPECT_EQ(content->scaleX(), 0.75);
    EXPECT_EQ(camera->maxLeft, 1280 - 3840 * 0.75);
    EXPECT_EQ(content->x(), camera->maxLeft);
    EXPECT_LE(camera->right(), 3840 + 1e-6);
}

TEST_F(CameraLogicTest, PullsTheContentIntoANarrowerRange) {
    camera->moveTo(-2560, 0, 1);
    settleCamera();
    camera->updateMaxRightLeft(1280, 1280);
    EXPECT_EQ(content->x(), -1280);
    EXPECT_EQ(camera->left(), 1280);
}

TEST_F(CameraLogicTest, DragsTheContentOnceTheFingerHasGoneFarEnough) {
    int drags = 0;
    camera->addEventListener(CameraLogic::EVENT_CAMERA_START_DRAG, Function([&](const Event&) { ++drags; }));
    camera->touchStart();
    const double threshold = 50 * Util::powerScale;
    Input::touchBegin({600, 300});
    Input::touchMove({600 - threshold, 300});
    EXPECT_EQ(drags, 0) << "exactly the threshold is not yet a drag";
    Input::touchMove({400, 300});
    EXPECT_EQ(drags, 1);
    // Once it is a drag, the whole way from the touch counts, 400 - 600 = -200, and not just the
    // part past the threshold.
    EXPECT_EQ(camera->cameraX(), -200);
    Input::touchEnd({400, 300});
    settleCamera();
    EXPECT_EQ(content->x(), -200);
}

}  // namespace
}  // namespace quorin::test
