/*
 * Checks how a clip plays: label ranges, speeds, jumps, the turning of time into frames, nested
 * clips, late records and disposal. A typical test describes frames and labels with ClipRecord,
 * binds them to a ZClip, moves the clock by hand, and compares the frames reached and the events
 * gathered in heard. Nested clips are registered in the library before the clip that shows them is
 * made.
 */
#include "ClipTest.h"
#include "platform/storage/File.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/WorkerBridge.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ClipPlayback : public ClipTest {
public:
    /// Eight frames, in which the picture stands at x = the frame's number.
    static ClipRecord strip() { return ClipRecord(8).layer({keyframe("a", 8, {{"mx", -1}})}); }
    // Reads the position of the child instead of currentFrame(), so a clip that counts frames
    // without redrawing them fails the check.
    static double shownFrame(const Ref<ZClip>& clip) { return clip->getChildAt(0)->x(); }
};

TEST_F(ClipPlayback, ALabelPlaysItsRangeAndCompletesAsItsRecordSays) {
    struct Case {
        const char* label;
        bool isPlayToEnd, reverse;
        std::vector<int> frames;
        size_t completions;
    };
    // The end of a label is exclusive, so (2, 5) covers frames 2, 3 and 4. The options choose what
    // follows the last of them, such as a stop or the label named in e_label.
    const Value record = strip()
                             .label("loop", 2, 5)
                             .label("once", 2, 5, {{"noLoop", true}})
                             .label("twice", 2, 4, {{"loop", 2}})
                             .label("ever", 2, 4, {{"loop", 0}})
                             .label("self", 2, 4, {{"e_label", "self"}})
                             .label("chain", 0, 2, {{"e_label", "ever"}});
    // The jump itself shows the first frame, so the lists start one step later: "loop" stands on
    // 2, then gives 3, 4 and wraps to 2. Reversed, it begins at 4 and wraps from 2 back to 4.
    // Played to the end, it runs on to 7 before it returns to 2, which makes one completion in six
    // steps. Three passes of "twice" report once, and those of "ever" not at all.
    const Case cases[] = {{"loop", false, false, {3, 4, 2, 3, 4, 2}, 2},
                          {"loop", true, false, {3, 4, 5, 6, 7, 2}, 1},
                          {"loop", false, true, {3, 2, 4, 3, 2, 4}, 2},
                          {"once", false, false, {3, 4}, 1},
                          {"once", false, true, {3, 2}, 1},
                          {"twice", false, false, {3, 2, 3, 2, 3, 2}, 1},
                          {"ever", false, false, {3, 2, 3, 2, 3, 2}, 0},
                          {"self", false, false, {3, 2, 3, 2, 3, 2}, 3},
                          {"chain", false, false, {1, 2, 3, 2, 3, 2}, 1},
                          {"missing", false, false, {1, 2, 3, 4, 5, 6}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.label, c.isPlayToEnd, c.reverse));
        const auto clip = clipOf(record);
        heard.clear();
        listen(clip, {ZClip::EVENT_FRAME_COMPLETE});

        const Value label = clip->gotoPlayLabel(c.label, c.isPlayToEnd, c.reverse);
        EXPECT_EQ(label.isPresent(), clip->getIsExistLabel(c.label));
        EXPECT_EQ(nextFrames(clip, 6), c.frames);
        EXPECT_EQ(heard.size(), c.completions);
        // Only "once" lists fewer than the six frames asked for, so the length of the list tells
        // whether the clip must have stopped.
        EXPECT_EQ(clip->isLoopStop(), c.frames.size() < 6);
        EXPECT_EQ(takeError("虽然当前帧没有对应上标签"), c.isPlayToEnd) << "frames 5 to 7 have no label";
        clip->dispose();
    }
}

TEST_F(ClipPlayback, TheEndLabelFollowsWhateverAListenerStarts) {
    const Value record =
        strip().label("hit", 0, 2, {{"e_label", "idle"}}).label("idle", 2, 4).label("run", 4, 8);
    const auto clip = clipOf(record);
    clip->gotoPlayLabel("hit");
    listen(clip, {ZClip::EVENT_FRAME_COMPLETE, ZClip::EVENT_GOTOENDLABEL, ZClip::EVENT_GOTOPLAYLABEL});
    // The jump to "run" made here does not replace the e_label of "hit": the clip still goes on to
    // "idle" afterwards, and "run" is left as the parent label.
    clip->addEventListener(ZClip::EVENT_FRAME_COMPLETE, [&] { clip->gotoPlayLabel("run"); });
    nextFrames(clip, 2);
    EXPECT_THAT(heard, ElementsAre("zframeComplete:hit", "gotoPlayLabel:run", "EVENT_GOTOENDLABEL:idle",
                                   "gotoPlayLabel:idle"));
    EXPECT_EQ(clip->getParentPlayLabel(), "run");

    const auto held = clipOf(record);
    held->isNoEnd = true;
    held->gotoPlayLabel("hit");
    EXPECT_THAT(nextFrames(held, 3), ElementsAre(1, 0, 1));

    held->isNoEnd = false;
    // The clip stands on frame 1, the last of "hit", so the very next step ends the label and
    // disposes the clip before another frame shows.
    held->completeDispose = true;
    EXPECT_THAT(nextFrames(held, 1), IsEmpty());
    EXPECT_TRUE(held->isDispose());
    EXPECT_EQ(held->getCurrLabel(), "hit");
}

TEST_F(ClipPlayback, ALabelsSpeedMultipliesDownTheTreeUntilTheNextLabel) {
    library.clip("inner", strip());
    const auto clip = clipOf(ClipRecord(8)
                                 .layer({keyframe("inner", 8)})
                                 .label("fast", 0, 4, {{"timeScale", 2}})
                                 .label("初始化", 4, 8));
    const auto inner = clip->childClips().at(0);

    clip->setTimeScale(1.5);
    EXPECT_EQ(clip->getCurrLabel(), "初始化") << "setting a time scale starts the clip";
    clip->gotoPlayLabel("fast");
    EXPECT_EQ(clip->timeScale(), 1.5);
    // The clip's own 1.5 times the label's 2 gives 3, and a frame of 40 ms becomes 40 / 3 = 13
    // whole milliseconds. The nested clip takes the same product, while timeScale() keeps
    // reporting 1.5.
    EXPECT_EQ(clip->frameTime, 13);
    EXPECT_EQ(inner->realTimeScale, 3);
    clip->gotoPlayLabel("初始化");
    EXPECT_EQ(inner->realTimeScale, 1.5);
    clip->setTimeScale(0);
    EXPECT_EQ(clip->realTimeScale, 0.01);
}

TEST_F(ClipPlayback, JumpsInOneMillisecondAllTakeEffect) {
    const auto clip = clipOf(strip().label("pose", 6, 8));
    clip->gotoStop(5);
    EXPECT_EQ(shownFrame(clip), 5);
    clip->prevFrame();
    EXPECT_EQ(shownFrame(clip), 4);
    clip->gotoStop(0);
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 7);

    // Frames outside 0 to 7 are clamped. The pair with 3 sets reverse, which must not mirror the
    // number asked for.
    for (const auto& [asked, shown] : {std::pair{-3, 0}, {99, 7}, {3, 3}}) {
        clip->reverse = asked == 3;
        clip->gotoStop(asked);
        EXPECT_EQ(shownFrame(clip), shown);
    }

    clip->stop();
    clip->gotoStopLabel("pose");
    advance(200);
    EXPECT_FALSE(clip->isPlay());
    EXPECT_EQ(shownFrame(clip), 6);
}

TEST_F(ClipPlayback, AFrameMayStopOnItselfButNotJumpForEver) {
    const auto clip = clipOf(strip());
    int runs = 0;
    clip->addEventListener(ZClip::EVENT_ENTER_FRAME, [&] {
        // If the jump fired the event again for the same frame, this would recurse; the limit of
        // 100 turns that into a failed check of runs.
        if (clip->currentFrame() == 2 && ++runs < 100) clip->gotoStop(2);
        if (clip->currentFrame() == 5) clip->gotoPlay(5);
    });
    clip->play();
    advance(400);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlay());

    clip->gotoStop(5);
    EXPECT_TRUE(takeError("The clip root jumps without end"));
    clip->gotoStop(7);
    EXPECT_EQ(shownFrame(clip), 7);
}

TEST_F(ClipPlayback, ClockTimeBecomesWholeFrames) {
    const auto clip = clipOf(strip());
    // Off the clock, so that the test hands out the time.
    clip->setIsSyncParentFrame(true);
    // Moves the clock by a millisecond before each call, because a second advanceTime() within one
    // millisecond is ignored, as the bare call further down shows.
    const auto after = [&](double milliseconds) {
        advance(1);
        clip->advanceTime(milliseconds / 1000);
        return clip->currentFrame();
    };

    clip->gotoPlay(0);
    // 41 ms is past one frame time of 40 but short of two; the next 40 make 81, and the clip moves
    // on. After that, two calls of 20 ms add up to one frame.
    EXPECT_EQ(after(41), 0) << "the frame of a jump lasts two frame times";
    EXPECT_EQ(after(40), 1);
    EXPECT_EQ(after(20), 1);
    EXPECT_EQ(after(20), 2);
    clip->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 2) << "one call in each millisecond";
    EXPECT_EQ(after(120), 3);
    EXPECT_EQ(after(1), 3) << "missed frames are dropped";

    // 80 ms are worth two frames. With noFastFrame off the second is not lost but shown at the
    // next call, though that hands out only 1 ms; the call after it finds nothing left over.
    clip->noFastFrame = false;
    EXPECT_EQ(after(80), 4);
    EXPECT_EQ(after(1), 5);
    EXPECT_EQ(after(1), 5);

    clip->stop();
    clip->play();
    EXPECT_EQ(after(1), 6) << "a stopped clip goes on at once";

    ZClip::isAutoSkip = false;
    // With isAutoSkip off, the second handed out does not move the clip by itself: 40 ms of clock
    // after reaching frame 6 it still stands there, and 1 ms later it shows 7.
    advance(39);
    EXPECT_EQ(after(1000), 6);
    EXPECT_EQ(after(1), 7);
}

TEST_F(ClipPlayback, APausedOrHiddenClipStandsStill) {
    const auto clip = clipOf(strip());
    clip->play();
    clip->pause(true);
    // A jump made during a pause is kept but not carried out: the picture stays at 0, and the
    // first step after the pause shows 4, not 5.
    clip->gotoPlay(4);
    advance(200);
    EXPECT_EQ(shownFrame(clip), 0);
    clip->pause(false);
    EXPECT_THAT(nextFrames(clip, 1), ElementsAre(4));

    clip->noHiddenPlay = true;
    clip->setVisible(false);
    clip->gotoPlay(1);
    advance(200);
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(ClipPlayback, ANestedClipThatTicksAlikeIsDrivenByItsParent) {
    library.clip("alike", strip()).clip("slow", strip().set("frameTime", 100));
    const auto clip = clipOf(ClipRecord(8)
                                 .layer({keyframe("", 1), keyframe("alike", 7)})
                                 .layer({keyframe("", 1), keyframe("slow", 7)}));
    clip->play();
    nextFrames(clip, 1);
    const auto slow = clip->childClips().at(0);
    const auto alike = clip->childClips().at(1);
    EXPECT_FALSE(AnimationClock::contains(alike));
    EXPECT_TRUE(AnimationClock::contains(slow));
    EXPECT_EQ(alike->currentFrame(), 0);
    nextFrames(clip, 3);
    EXPECT_EQ(shownFrame(alike), 3);

    // Passing false stops the parent alone; the child it was driving then has to tick by itself
    // instead of freezing too.
    clip->stop(false);
    EXPECT_THAT(nextFrames(alike, 2), ElementsAre(4, 5)) << "it goes on by itself";

    clip->play();
    // After childPlay() the nested clip is no longer reached by the parent's stop(), which still
    // halts the other one.
    slow->childPlay();
    clip->stop();
    EXPECT_FALSE(alike->isPlay());
    EXPECT_TRUE(slow->isPlay());
}

TEST_F(ClipPlayback, BindingTakesTheRecordAndItsScale) {
    const Value record = strip().set("screenH", 384);
    EXPECT_EQ(clipOf(record)->realScale(), 1);

    // Mirroring changes only the sign of scaleX, and setJScale(0.5) leaves scale() at 3, so the
    // width stays at 3 * 10 = 30.
    const auto clip = clipOf(record, {.scale = 3, .set_libScale = kNaN});
    clip->turnDirection();
    clip->setJScale(0.5);
    EXPECT_EQ(clip->scale(), 3);
    EXPECT_EQ(clip->scaleX(), -3);
    EXPECT_EQ(clip->width(), 30);

    const auto late = clipOf(record, {.delayInit = true, .initObj = Value::record({{"nope", 1}, {"x", 7}})});
    listen(late, {ZClip::EVENT_MC_INIT, ZClip::EVENT_MC_FRAME_GET_WORKER_FIN, ZClip::EVENT_ENTER_FRAME});
    EXPECT_EQ(late->x(), 7);
    EXPECT_EQ(late->numChildren(), 0);
    late->nextFrame();
    EXPECT_THAT(heard, ElementsAre("zenterFrame", "EVENT_MC_FRAME_GET_WORKER_FIN", "EVENT_MC_INIT"));
}

TEST_F(ClipPlayback, AMissingRecordIsLoggedUnlessItIsASkeleton) {
    library.set("aliasObj", Value::record({{"bones", Value::record()}}))
        .clip("bones", Value::record({{"init", true}}));
    EXPECT_TRUE(make<ZClip>(library, "bones")->mcObj().isAbsent());
    EXPECT_EQ(make<ZClip>(library)->mcName(), "bones");

    const auto lost = make<ZClip>(library, "nobody");
    EXPECT_TRUE(takeError("错误！没有找到动画文件:nobody"));
    listen(lost, {ZClip::EVENT_FRAME_COMPLETE});
    EXPECT_TRUE(lost->gotoPlayLabel("walk").isNull());
    lost->gotoPlay(3);
    advance(100);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ClipPlayback, ALibraryInTheWorkerArrivesRecordByRecordAndFrameByFrame) {
    Util::setWorkerByteArray(make<Bytes>(File(buildDir() + "/tests/samples/SampleWorker.qmod").read()));
    const Value outer =
        ClipRecord(8).layer({keyframe("inner", 8, {{"x", 5}})}).layer({keyframe("b", 8)}).label("walk", 4, 7);
    const Value inner = strip();
    for (const Value& record : {outer, inner}) ZAssetManager::unMcObject(record);
    library.set("tid", Value::record({{"root", outer}, {"inner", inner}}))
        .clip("inner", ClipRecord(8).set("isParse", true));

    const auto clip = make<ZClip>(library);
    listen(clip, {ZClip::EVENT_MC_INIT});
    EXPECT_TRUE(clip->isGetWorkering);
    // Label and speed are asked for while the record is still on its way, so they must be kept
    // until it arrives. The speed shows in the frame time below: 40 / 2 = 20.
    clip->gotoPlayLabel("walk");
    clip->setTimeScale(2);

    // Frame 0 is asked for and left before it arrives; frame 4 waits for the first frame of the nested clip.
    EXPECT_THAT(nextFrames(clip, 4), ElementsAre(4, 5, 6, 4));
    EXPECT_THAT(heard, ElementsAre("EVENT_MC_INIT"));
    EXPECT_EQ(clip->frameTime, 20);
    EXPECT_EQ(clip->numChildren(), 2);
    EXPECT_EQ(clip->getChildAt(0)->x(), 5);
    Util::workerClear();
}

TEST_F(ClipPlayback, DisposalFromAnyOfItsOwnEventsFreesTheWholeTree) {
    library.clip("inner", ClipRecord(2).layer({keyframe("a", 2, {{"mcName", "deep"}})}));
    const Value record = ClipRecord(2)
                             .layer({keyframe("a"), keyframe("inner", 1, {{"mcName", "arm"}})})
                             .layer({keyframe("inner"), keyframe("b")})
                             .at("areaObject", 1, Value::list({Value::record()}));
    for (const Key type : {ZClip::EVENT_ADD_CLIP, ZClip::EVENT_MC_NAME, ZClip::EVENT_AREA,
                           ZClip::EVENT_ENTER_FRAME, ZClip::EVENT_FRAME_COMPLETE}) {
        SCOPED_TRACE(type.view());
        heard.clear();
        {
            const auto clip = root->addNew<ZClip>(library.clip("root", record));
            listen(clip, {ZClip::EVENT_MC_DISPOSE});
            // The listener holds a reference to the clip that owns it, a cycle that dispose() has
            // to break before the census below can reach zero.
            clip->addEventListener(type, [clip] { clip->dispose(); });
            clip->play();
            advance(300);
            clip->dispose();
        }
        settle();
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(root->numChildren(), 0);
        EXPECT_EQ(Census::count("ZClip") + Census::count("ZImage"), 0);
    }
}

TEST_F(ClipPlayback, AClipTakenOutOfTheSceneKeepsWhatItMakesLater) {
    library.clip("inner", strip());
    const Value record = ClipRecord(2).layer({keyframe("a"), keyframe("inner")});
    const auto kept = clipOf(record);
    const auto other = clipOf(record);
    // The flag is set before frame 1 builds the nested clip, so what is made later has to take it
    // over, down to the picture inside that clip. The disposeAll() below ends the clip in spite of
    // it.
    kept->setRemoveTurnStageDispose(true);
    kept->gotoStop(1);

    Util::turnStage();
    EXPECT_TRUE(other->isDispose());
    EXPECT_FALSE(kept->childClips().at(0)->getChildAt(0)->isDisposed());

    ZClip::disposeAll();
    EXPECT_TRUE(kept->isDispose());
    EXPECT_THAT(ZClip::memoryDebugCatch(), IsEmpty());
}

TEST_F(ClipPlayback, ScriptsGetTheDefaultsOfItsMethods) {
    library.clip("inner", strip());
    const Value clip = clipOf(ClipRecord(8).layer({keyframe("inner", 8)}).label("walk", 2, 4));
    EXPECT_TRUE(clip["currPlayLabel"].isNull());
    EXPECT_EQ(clip["gotoPlayLabel"]("walk")["begin"], 2);
    EXPECT_EQ(clip["endFrame"], 3);
    clip["stop"]();
    EXPECT_FALSE(clip["getChildAt"](0)["isPlay"]);
}

}  // namespace
}  // namespace quorin::test
