/*
 * Checks how a skeleton clip turns time into frames, labels, events and effects. Most tests build
 * the same knight, start a label, advance the clock and compare a running text of frame numbers
 * and pass ends. The default labels cover four frames each: "idle" from 0, "swing" from 4 and
 * "fall" from 8. Effect tests hang a short frame clip on the first frame of "swing" and watch
 * where it is placed, when it is made again and when it goes.
 */
#include "clip/ClipTest.h"
#include "movie/ZGameClip.h"
#include "movie/ZSkeletonClip.h"
#include "platform/display/Quad.h"
#include "support/Pixels.h"
#include "support/engine/Skeletons.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

class SkeletonClip : public ClipTest {
public:
    // Three frames long, so that as an effect it ends by itself within the tests' waits.
    SkeletonClip() { library.clip("spark", ClipRecord(3).layer({keyframe("a", 3)})); }

    // The JSON text adds to the knight's standard entry or overrides parts of it, and "{}" leaves
    // it as it is.
    Value libraryOf(std::string_view more) {
        return library.set("aliasObj", Value::record({{"knight", skeletonEntry(more)}}));
    }
    /// On the stage. Its frames are heard as their numbers, and the ends of its passes as "end".
    Ref<ZSkeletonClip> knight(std::string_view more = "{}") {
        const auto clip = root->addNew<ZSkeletonClip>(libraryOf(more));
        clip->addEventListener(ZClip::EVENT_ENTER_FRAME,
                               [=, this] { story += toText(clip->currentFrame()) + " "; });
        clip->addEventListener(ZClip::EVENT_FRAME_COMPLETE, [this] { story += "end "; });
        return clip;
    }
    /// A library whose first frame of "swing" has the effect "spark" with that placement.
    Value sparkLibrary(std::string_view p) {
        return libraryOf(
            fmt::format(R"({{"effects": {{"swing": {{"0": [{{"mcName": "spark", "p": {}}}]}}}}}})", p));
    }
    // Reading the story also empties it, so each expectation covers just what happened since the
    // previous one.
    std::string told() { return std::exchange(story, ""); }

    std::string story;
};

TEST_F(SkeletonClip, LabelsLoopOrHoldTheirLastFrame) {
    const auto clip = knight();
    EXPECT_FALSE(clip->isPlay());
    EXPECT_EQ(clip->gotoPlayLabel("swing")["begin"], 4);
    // At 100 ms a frame, 4 to 7 are heard at 0, 100, 200 and 300 ms. The pass ends at 400 ms with
    // a fresh 4, and 5 follows on the next tick.
    advance(450);
    // The end of a pass does not restart the frame's time, so the next frame is due at once.
    EXPECT_EQ(told(), "4 5 6 7 end 4 5 ");
    EXPECT_TRUE(clip->gotoPlayLabel("missing").isNull());
    EXPECT_EQ(clip->getCurrLabel(), "swing");

    clip->gotoPlayLabel("fall");
    // This label does not loop: 1500 ms bring a single end, and the clip stays on frame 11.
    advance(1500);
    EXPECT_EQ(told(), "8 9 10 11 end ");
    // The second argument limits a label that otherwise loops to one pass.
    clip->gotoPlayLabel("swing", false);
    advance(1500);
    EXPECT_EQ(told(), "4 5 6 7 end ");
}

TEST_F(SkeletonClip, AFastPoseMissesNoFrame) {
    const auto clip = knight();
    clip->getLabelObj("fall").set("timeScale", 3);
    clip->gotoPlayLabel("fall");
    // Four frames at 100 ms would need 400 ms. At triple speed they fit into 160 ms, and each is
    // still reported in order.
    advance(160);
    EXPECT_EQ(told(), "8 9 10 11 end ");
    clip->gotoPlayLabel("swing");
    // The speed belongs to the label, so starting another label does not carry it over.
    EXPECT_EQ(clip->timeScale(), 1);
}

TEST_F(SkeletonClip, ALabelStartedByAListenerBeginsOnceAndPlaysWhole) {
    const auto clip = knight();
    clip->addEventListener(ZClip::EVENT_FRAME_COMPLETE, [=](const Event& event) {
        // The event's datum is the name of the finished label, which keeps the end of "idle" from
        // restarting it. In the story 0 appears once, so the jump from inside the event is not
        // followed by a second start.
        if (event.data == "swing") clip->gotoPlayLabel("idle");
    });
    clip->gotoPlayLabel("swing");
    advance(550);
    EXPECT_EQ(told(), "4 5 6 7 end 0 1 ");

    // The same in the middle of the frames that are made up for.
    clip->addEventListener(ZClip::EVENT_ENTER_FRAME, [=] {
        if (clip->currentFrame() == 5) clip->gotoPlayLabel("fall");
    });
    clip->gotoPlayLabel("swing");
    // Set after the label is started, because starting a label sets the speed anew. At this speed
    // several frames are due in one tick. The listener jumps away at 5, so 6 and 7 are dropped,
    // and "fall" begins at its own normal speed with 8.
    clip->setTimeScale(100);
    advance(50);
    EXPECT_EQ(told(), "4 5 8 ");
}

TEST_F(SkeletonClip, FramesAreFoundThroughTheirLabels) {
    const auto clip = knight();
    clip->gotoStop(6);
    EXPECT_EQ(clip->getCurrLabel(), "swing");
    // The pose is applied as soon as the frame is set, without waiting for the clock.
    EXPECT_NEAR(clip->skeleton().bones()[1].pose.angle, -90, 1e-6);
    // Frame 12 is past the last one and belongs to no label, so neither the jump nor the wait
    // after it is heard.
    clip->gotoStop(12);
    advance(500);
    clip->gotoPlay(11);
    // From the last frame, 11, the next one is 0, and stepping back from 0 gives 11 again.
    clip->nextFrame();
    clip->prevFrame();
    EXPECT_EQ(told(), "6 11 0 11 ");
}

TEST_F(SkeletonClip, WithoutAFirstLabelItPlaysAllInTurn) {
    // A label's end is exclusive: 2 to 3 holds just frame 2, and 4 to 5 just frame 4. Frames 3 and
    // 5 are therefore never heard.
    const auto clip = knight(R"({"labels": [{"label": "idle", "begin": 2, "end": 3},
                                            {"label": "swing", "begin": 4, "end": 5}]})");
    clip->play();
    advance(900);
    EXPECT_EQ(told(), "2 end 4 end 2 ");
}

TEST_F(SkeletonClip, WithoutLabelsItsAnimationsServe) {
    // Null takes the standard values out, so the labels have to come from the animations and the
    // frame time from a default. An animation without content gives no label.
    const auto clip = knight(R"({"labels": null, "fps": null})");
    EXPECT_EQ(clip->mcObj()["fps"], 0.0416);
    EXPECT_EQ(clip->getCurrLabel(), "fall");
    EXPECT_TRUE(clip->getLabelObj("empty").isNull());
    EXPECT_TRUE(clip->gotoPlayLabel("swing").isRecord());
    advance(450);
    EXPECT_EQ(told(), "0 end 0 ");
}

TEST_F(SkeletonClip, ASecondNameFindsItsLabelsAreasAndScriptsGoByAbsoluteFrame) {
    const auto clip = knight(R"({"areaObject": {"idle": {"1": [{"id": "hurt"}]}}, "scriptObj": {
        "0": "function onFrameComplete() { zobj.ended = zmc.currLabel; }",
        "5": "function onFrame() { zobj.within = zmc.labelFrameI; }"}})");
    clip->gotoPlayLabel("待机");
    // At 150 ms the clip is on frame 1 of the label, which has the area. At 250 ms it is on frame
    // 2, which has none, and by 450 ms the pass has ended and its script has run.
    advance(150);
    EXPECT_EQ(clip->getCurrArea()[0]["id"], "hurt");
    advance(100);
    EXPECT_TRUE(clip->getCurrArea().isNull());
    advance(200);
    EXPECT_EQ(clip->zobj["ended"], "待机");
    clip->gotoStop(5);
    // Frame 5 is one past the start of "swing" at 4, so the script sees 1 as its place within the
    // label.
    EXPECT_EQ(clip->zobj["within"], 1);
}

TEST_F(SkeletonClip, ItsBoxIsKeptUntilItMovesAndOnlyTheDirectionMirrors) {
    const auto clip = knight();
    // The sign of a scale is dropped. Facing the other way goes through the direction, which then
    // shows as a negative scaleX.
    clip->setScale(-2);
    EXPECT_EQ(clip->scaleX(), 2);
    clip->turnDirection();
    EXPECT_EQ(clip->scaleX(), -2);
    EXPECT_EQ(clip->width(), 80);
    EXPECT_EQ(clip->xNum(), 40);

    clip->gotoStop(6);
    // The new pose is twice as wide, but the measured box is still the earlier one. After the move
    // and a fresh reading of xNum, the width is 160.
    EXPECT_EQ(clip->width(), 80);
    clip->setX(1);
    (void)clip->xNum();
    EXPECT_NEAR(clip->width(), 160, 1e-6);
    EXPECT_FALSE(clip->hitTest({0, -10}));
}

TEST_F(SkeletonClip, AnEffectStandsBesideTheGameClipWhereItWouldInsideAndEnds) {
    const auto actor =
        root->addNew<ZGameClip>(sparkLibrary(R"({"x": 30, "y": -5, "isBack": true, "isFollow": true})"));
    // Set before the label starts, because the effect is created on that label's first frame.
    actor->setIsInEffectMC(false);
    actor->setPosition(200, 100);
    actor->setDirection(-1);
    actor->gotoPlayLabel("swing");

    // Being at the back puts the effect at index 0, behind the actor. As the actor faces left, the
    // offset is mirrored: x is 200 - 30 = 170, y is 100 - 5 = 95, and the effect is flipped too.
    const auto spark = root->getChildAt(0).as<ZClip>();
    EXPECT_EQ(spark->transformationMatrix(), (Matrix{-1, 0, 0, 1, 170, 95}));
    advance(300);
    EXPECT_TRUE(spark->isDispose());
}

TEST_F(SkeletonClip, EffectsAreMadeAgainOnlyAsTheirRecordsAllow) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{}", "added added added added "},
        {R"({"fl": true})", "added "},
        {R"({"cName": "aura"})", "added added "},  // The first has ended before the last start.
        {R"({"reCreateTime": 50})", "added added added "},
        {R"({"hit": true})", "prop prop prop prop "},
        {R"({"isFloor": true, "fl": true})", "floor added "},
    };
    for (const auto& [p, expected] : cases) {
        const auto clip = root->addNew<ZSkeletonClip>(sparkLibrary(p));
        clip->addEventListener(ZClip::EVENT_ADD_CLIP, [this] { story += "added "; });
        clip->addEventListener(ZClip::EVENT_MC_PROP, [this] { story += "prop "; });
        clip->addEventListener(ZClip::EVENT_ADD_EFFECT_FLOOR, [this] { story += "floor "; });
        // The label is started at 0, 35, 70 and 370 ms. With a reCreateTime of 50 the start at 35
        // ms is refused and the one at 70 ms allowed, which gives three effects. With "fl" the
        // first start alone makes one.
        for (const double wait : {0, 35, 35, 300}) {
            advance(wait);
            clip->gotoStopLabel("swing");
        }
        EXPECT_EQ(told(), expected) << p;
    }
}

TEST_F(SkeletonClip, ASceneChangeFreesItWithItsEffects) {
    {
        // The inner scope drops the test's own reference before the counts are taken. The listener
        // below holds the clip as well, so the counts reach zero only if that link is cut too.
        const auto clip = root->addNew<ZGameClip>(sparkLibrary(R"({"cName": "aura"})"));
        clip->setIsInEffectMC(false);
        clip->gotoPlayLabel("swing");
        // Disposal happens inside the clip's own frame event, while it is still playing. The later
        // play() must then have no effect.
        clip->addEventListener(ZClip::EVENT_ENTER_FRAME, [=] { clip->dispose(); });
        advance(110);
        clip->play();
        EXPECT_FALSE(clip->isPlay());
    }
    Util::turnStage();
    advanceFrames(2);
    for (const char* name : {"ZGameClip", "ZSkeletonClip", "SkeletonEffects", "ZClip"})
        EXPECT_EQ(Census::count(name), 0) << name;
}

TEST_F(SkeletonClip, ItDrawsItsPoseEitherWay) {
    root->addNew<Quad>(1024, 768, 0x202830);
    const Value lib = sparkLibrary(R"({"x": 50, "y": -110, "s": 2, "r": 0.78, "fl": true})");
    for (int column = 0; column < 8; ++column) {
        for (const int direction : {1, -1}) {
            const auto actor = root->addNew<ZGameClip>(lib);
            actor->setPosition(80 + column * 120, direction > 0 ? 200 : 400);
            actor->setDirection(direction);
            // The columns show frames 4 to 11, the whole of "swing" and "fall", facing right in
            // the upper row and left in the lower.
            actor->gotoStop(4 + column);
        }
    }
    const auto picture = screenshot();
    savePng(picture, "skeleton");
    // Column 2 stands at x 80 + 2 * 120 = 320 and shows frame 6. The spot lies 50 to the right and
    // 80 above the feet, so facing left it is at 320 - 50 and 400 - 80.
    EXPECT_THAT(picture, hasPixel(320 + 50, 120, 0xFFE04030));
    EXPECT_THAT(picture, hasPixel(320 - 50, 320, 0xFFE04030));
}

}  // namespace
}  // namespace quorin::test
