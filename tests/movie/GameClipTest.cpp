/*
 * Checks a game clip that plays either a skeleton or a frame-by-frame clip and offers both through
 * one interface. The fixture's library holds one of each, and the clip's name decides which is
 * built. Tests move the clock by hand, collect events in lists, and take expected errors out of
 * the log with takeError. Later tests cover which events are dropped when they come in quick
 * bursts, and what is still heard once disposal begins.
 */
#include "clip/ClipTest.h"
#include "movie/ZGameClip.h"
#include "movie/ZSkeletonClip.h"
#include "support/engine/Skeletons.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;

class GameClip : public ClipTest {
public:
    // Areas and moves are filed by label and by frame counted from the label's start. "swing"
    // begins at frame 4, so its "1" is absolute frame 5 and its "2" is frame 6.
    GameClip() {
        library.clip("flag", ClipRecord().layer({keyframe("a")}))
            .set("aliasObj", Value::record({{"knight", skeletonEntry(R"({"screenH": 384,
                 "areaObject": {"swing": {"1": [{"id": "blade"}]}},
                 "frameMoveObj": {"swing": {"1": {"x": 3}, "2": {"x": 5, "y": -1}}}})")}}));
    }
};

TEST_F(GameClip, TheNameDecidesBetweenSkeletonAndFrames) {
    // With no "root" in the library, a clip made without a name falls back to the skeleton. Once
    // "root" is filed below, the same call takes it, as the width of picture "b" shows.
    EXPECT_EQ(make<ZGameClip>(library)->zcs()->mcName(), "knight");
    EXPECT_FALSE(make<ZGameClip>(library, "flag")->zcs());
    EXPECT_EQ(make<ZGameClip>(library, "knight")->getLibScale(), 1);
    library.clip("root", ClipRecord().layer({keyframe("b")}));
    EXPECT_EQ(make<ZGameClip>(library)->width(), 20);

    // NaN lets the clip choose its own scale, which comes out as 2 here. Turning it round leaves
    // the width positive.
    const auto fitted = make<ZGameClip>(library, "knight", ClipOptions{.set_libScale = kNaN});
    fitted->turnDirection();
    EXPECT_EQ(fitted->width(), 80);
    EXPECT_EQ(fitted->height(), 240);
}

TEST_F(GameClip, WhatCannotBeBuiltIsLoggedAndEmpty) {
    EXPECT_EQ(make<ZGameClip>("不存在")->numChildren(), 0);
    EXPECT_TRUE(takeError("没有在内存中找到库文件:不存在"));

    // The failure is caught while the clip is being built, so the caller still gets an object, on
    // which playing a label gives null and disposal works.
    Value(library)["aliasObj"]["knight"].remove("skeletonAtlas");
    const auto broken = make<ZGameClip>(library);
    EXPECT_TRUE(takeError("ZGameClip:"));
    EXPECT_TRUE(broken->gotoPlayLabel("idle").isNull());
    broken->dispose();
}

TEST_F(GameClip, ASkeletonIsDrivenAndHeardLikeAFrameClip) {
    const auto clip = make<ZGameClip>(library);
    clip->getLabelObj("swing").set("timeScale", 0.5);
    clip->addEventListener(ZClip::EVENT_ENTER_FRAME, [=, this] {
        // Frames 4, 5 and 6 are heard before the stop, and only frame 5 has an area, hence "-",
        // "blade", "-".
        const Value areas = clip->currFrameObj["area"];
        heard.push_back(areas.isPresent() ? areas[0]["id"].str() : "-");
    });
    listen(clip, {ZClip::EVENT_MC_DISPOSE});

    clip->gotoPlayLabel("swing");
    // An unknown label gives null and leaves the current one playing.
    EXPECT_TRUE(clip->gotoPlayLabel("missing").isNull());
    EXPECT_FALSE(clip->getIsExistLabel("missing"));
    EXPECT_TRUE(clip->getIsExistLabel("待机"));
    EXPECT_EQ(clip->currPlayLabel(), "swing");
    EXPECT_EQ(clip->realTimeScale, 0.5);
    advance(250);
    EXPECT_EQ(clip->currentFrame(), 6);
    clip->stop();
    // Nothing is added to the record in this time, because the clip has been stopped.
    advance(250);
    clip->dispose();
    EXPECT_THAT(heard, ElementsAre("-", "blade", "-", "EVENT_MC_DISPOSE"));
    // The skeleton clip can still be reached after disposal, and has been disposed along with its
    // owner.
    EXPECT_TRUE(clip->zcs()->isDisposed());
}

// A fighter drawn by a skeleton walks by it, and its listeners know it by the game clip.
TEST_F(GameClip, ASkeletonsFramesMoveItAsAFrameClipsDo) {
    const auto clip = make<ZGameClip>(library, "knight", ClipOptions{.set_libScale = kNaN});
    std::vector<std::string> moves;
    clip->addEventListener(ZClip::EVENT_MOVE, [&](const Event& event) {
        EXPECT_EQ(event.currentTarget.get(), clip.get());
        EXPECT_EQ(event.target.get(), clip.get());
        moves.push_back(fmt::format("{}:{},{}", clip->currentFrame(), event.data["x"].toNumber(),
                                    event.data["y"].numberOr(0)));
    });
    clip->gotoPlayLabel("swing");
    EXPECT_EQ(clip->frameTime, 100);
    advance(350);
    // The recorded moves are multiplied by the fitted scale of 2: x 3 arrives as 6, and x 5, y -1
    // as 10, -2. Frame 5 has no y, so 0 is used.
    EXPECT_THAT(moves, ElementsAre("5:6,0", "6:10,-2"));

    // The frame to come, as the actor looks ahead to spread its motion over the ticks.
    std::vector<double> ahead;
    const Function take([&](const Value& content) { ahead.push_back(content["fmo"]["x"].toNumber()); });
    // Frames 4 and 9 have no content and do not call back. The values for 5 and 6 are the unscaled
    // ones, unlike those the move event carries.
    for (const int frame : {4, 5, 6, 9}) clip->getFrameObject(frame, take);
    EXPECT_THAT(ahead, ElementsAre(3, 5));

    clip->setTimeScale(0.5);
    EXPECT_EQ(clip->frameTime, 200);
}

TEST_F(GameClip, BurstsOfEventsAreThinnedOut) {
    struct Case {
        Key type;
        Value data;
        /// How far the clip moves, and by how many frames it steps, before each event.
        double move;
        int frames;
        /// Of events at 0, 1, 2, 3, 11 and 15 ms.
        std::string_view passed;
    };
    const Case cases[] = {
        {"plain", {}, 0, 0, "x...x."},
        {"withData", 0, 0, 0, "xx..xx"},
        {ZGameClip::EVENT_DIE, {}, 0, 0, "xx..xx"},
        {ZClip::EVENT_MC_PROP, 1, 0, 0, "xxxxxx"},
        {ZClip::EVENT_MOVE, 1, 1, 0, "x...x."},
        {ZGameClip::EVENT_BORDER_TOUCH, 1, 6, 0, "xx..xx"},
        {ZClip::EVENT_ENTER_FRAME, 1, 0, 0, "x...x."},
        {ZClip::EVENT_ENTER_FRAME, {}, 0, 1, "xx..xx"},
    };
    for (const Case& c : cases) {
        // A new clip for each row keeps one row's recent events from affecting the next.
        const auto clip = make<ZGameClip>();
        std::string passed;
        clip->addEventListener(c.type, [&] { passed.back() = 'x'; });
        // These waits add up to the times 0, 1, 2, 3, 11 and 15 ms.
        for (const double wait : {0, 1, 1, 1, 8, 4}) {
            advance(wait);
            clip->setX(clip->x() + c.move);
            clip->currFrame += c.frames;
            // The dot must be appended before the dispatch, because the listener overwrites the
            // last character. A dropped event leaves its dot.
            passed += '.';
            clip->dispatchEventWith(c.type, false, c.data);
        }
        EXPECT_EQ(passed, c.passed) << c.type.view();
    }
}

TEST_F(GameClip, OnlyEventObjectsAreThrottledOnASkeleton) {
    const auto clip = make<ZGameClip>(library);
    listen(clip, {"object", "type"});
    // No time passes between the two rounds, so the second event object is dropped as a repeat,
    // while the second dispatch by type gets through.
    for (int i = 0; i < 2; ++i) {
        clip->dispatchEvent(make<Event>(Key("object")));
        clip->dispatchEventWith("type");
    }
    EXPECT_THAT(heard, ElementsAre("object", "type", "type"));
}

TEST_F(GameClip, AListenersErrorIsLoggedAndADisposedClipSaysOnlyThat) {
    const auto clip = make<ZGameClip>(library, "flag");
    clip->addEventListener("hit", [] { fail("oops"); });
    clip->dispatchEventWith("hit");
    EXPECT_TRUE(takeError("dispatchEventErr:oops hit"));

    listen(clip, {"late", ZClip::EVENT_MC_DISPOSE});
    // This listener raises another event in the middle of disposal. It is not heard, though a
    // listener for it is registered.
    clip->addEventListener(ZClip::EVENT_MC_DISPOSE, [=] { clip->dispatchEventWith("late"); });
    clip->dispose();
    EXPECT_THAT(heard, ElementsAre("EVENT_MC_DISPOSE"));
}

}  // namespace
}  // namespace quorin::test
