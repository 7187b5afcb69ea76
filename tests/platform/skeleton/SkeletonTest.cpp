/*
 * Plays the animations of a small figure and checks its bones, its drawn pixels and the signals it
 * sends. The fixture cuts three coloured pictures from one atlas page, parses kFigure against them
 * and notes each completed loop and cue in one list. Setting an animation on the state only
 * chooses it; the tests then call advanceTime on the figure to apply it and send its signals.
 * Times and angles are chosen so that the expected positions can be worked out from kFigure.
 */
#include "platform/gpu/GpuContext.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "platform/skeleton/SkeletonDisplay.h"
#include "support/GameTest.h"
#include "support/Pixels.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr uint32_t kRed = 0xFFE03020;
constexpr uint32_t kBlue = 0xFF2050E0;
constexpr uint32_t kGold = 0xFFF0C020;

// At rest the hip is at (60, 100) and the arm at (60, 60). Slots are drawn in the order listed:
// the flag at the back, then the body, then the arm. The royal skin replaces only the sleeve.
// MistakesAreNamed swaps pieces of this text by searching for them, so their spelling and spacing
// matter there.
constexpr std::string_view kFigure = R"({
  "bones": [{"name": "hip", "x": 60, "y": 100}, {"name": "arm", "parent": "hip", "y": -40}],
  "slots": [{"name": "flag", "bone": "hip", "shows": "flag"}, {"name": "body", "bone": "hip", "shows": "red"},
            {"name": "arm", "bone": "arm", "shows": "sleeve"}],
  "skins": {
    "default": {
      "body": {"red": {"y": -25, "width": 20, "height": 50}},
      "arm": {"sleeve": {"picture": "blue", "x": 20, "width": 40, "height": 10}},
      "flag": {"flag": {"picture": "gold", "triangles": [[0, 1, 2]], "points": [
        {"at": [-10, 0], "uv": [0.2, 0.8]}, {"at": [-40, 0], "uv": [0.8, 0.8]},
        {"at": [-40, -40], "uv": [0.5, 0.2], "bones": {"hip": 2, "arm": 2}}]}}},
    "royal": {"arm": {"sleeve": {"picture": "gold", "x": 20, "width": 40, "height": 10}}}},
  "animations": {
    "wave": {"duration": 1, "bones": {"arm": {"angle": [[0, 0], [0.5, 90]]}}, "cues": [{"time": 0.25, "name": "swish"}]},
    "hop": {"bones": {"hip": {"y": [[0, -20, "hold"], [1, 0]]}},
            "slots": {"flag": {"shows": [[0, "flag"], [0.5, null]]}, "arm": {"order": [[0, -1]]},
                      "body": {"color": [[0, "#ffffff"], [1, "#000000"]]}}},
    "empty": {}}})";

class SkeletonTest : public GameTest {
protected:
    SkeletonTest() {
        const auto page = make<Picture>(96, 32, kRed);
        page->fillRect({32, 0, 32, 32}, kBlue);
        page->fillRect({64, 0, 32, 32}, kGold);
        // The red and blue pictures end two pixels before the next colour, and the blue and gold
        // ones start two pixels after the last, so sampling at an edge doesn't pick up a
        // neighbour.
        atlas = make<SkeletonAtlas>(R"({"red": {"page": "p", "width": 30}, "gold": {"page": "p", "x": 66},
                                        "blue": {"page": "p", "x": 34, "width": 28}})",
                                    Value::record({{"p", page}}));
        figure = make<SkeletonDisplay>(SkeletonData::parse(kFigure, *atlas));
        state = figure->state();
        // A completed loop is noted by its track number and a cue by its name. Sharing one list
        // makes their order visible.
        state->addEventListener(AnimationState::EVENT_COMPLETE,
                                [this](const Event& event) { heard.push_back(event.data.toText()); });
        state->addEventListener(AnimationState::EVENT_CUE,
                                [this](const Event& event) { heard.push_back(event.data["name"].str()); });
    }

    // Bones are numbered in the order of kFigure: 0 is the hip and 1 the arm.
    const BonePose& pose(int bone) const { return figure->skeleton().bones()[bone].pose; }
    Ref<Picture> drawn() const { return paint(figure, 128, 128, 0xFFFFFFFF); }

    Ref<SkeletonAtlas> atlas;
    Ref<SkeletonDisplay> figure;
    Ref<AnimationState> state;
    std::vector<std::string> heard;
};

TEST_F(SkeletonTest, DrawsItsPoseAlsoAfterAContextLoss) {
    // The flag sets the left edge at 20, the sleeve the right one at 100, and the body spans y 50
    // to 100.
    EXPECT_EQ(figure->bounds(), Rect::fromEdges(20, 50, 100, 100));
    EXPECT_THAT(drawn(), hasPixel(90, 60, kBlue));

    state->setAnimation(0, "wave", true);
    // The arm has reached 90 degrees and hangs down from (60, 60), covering x 55 to 65 in front of
    // the body.
    figure->advanceTime(0.5);
    const auto posed = drawn();
    savePng(posed, "skeleton");
    EXPECT_THAT(posed, hasPixel(60, 90, kBlue));
    EXPECT_THAT(posed, hasPixel(52, 90, kRed));
    EXPECT_THAT(posed, hasPixel(40, 85, kGold));
    const Skeleton& skeleton = figure->skeleton();
    const Point tip = skeleton.worldPosition(skeleton.slots()[0].attachment->corners[2]);
    // The two equal weights count as half each. The hip leaves this corner at (20, 60) and the
    // turned arm takes it to (60, 20); the middle is (40, 40).
    EXPECT_LT(tip.distanceTo({40, 40}), 1e-9);

    // Whatever the GPU held is gone, and the figure has to draw the same again without being told.
    GpuContext::loseAndRestore();
    EXPECT_THAT(drawn(), looksLike(posed));
    figure->skeleton().setSkin("royal");
    EXPECT_THAT(drawn(), hasPixel(60, 90, kGold));
    // The royal skin has no body, so the default skin's is still drawn.
    EXPECT_THAT(drawn(), hasPixel(52, 90, kRed));
}

TEST_F(SkeletonTest, SlotTimelinesHideTintAndReorderUntilTheSetupPoseReturns) {
    const auto setup = drawn();
    state->setAnimation(0, "hop", false);
    figure->advanceTime(0.5);
    // The "hold" curve keeps the hip 20 higher until the next key. Here sleeve and body overlap,
    // and the order of -1 puts the body in front. Its tint is halfway to black, so 0xE03020
    // becomes 0x701810.
    EXPECT_THAT(drawn(), hasPixel(65, 40, 0xFF701810));
    // The flag's slot shows nothing from 0.5 on.
    EXPECT_EQ(countPixels(drawn(), kGold), 0);

    figure->skeleton().setToSetupPose();
    // With "empty" in place of "hop", the next advance has no keys that could move the figure away
    // from the setup pose.
    state->setAnimation(0, "empty", true);
    figure->advanceTime(0);
    EXPECT_THAT(drawn(), looksLike(setup));
}

TEST_F(SkeletonTest, SignalsComeOnceALoopInOrder) {
    state->setAnimation(0, "wave", true);
    figure->setTimeScale(2);
    // At double speed the ten steps make one loop. Added up as doubles they fall just short of it,
    // and the end must be heard all the same.
    for (int i = 0; i < 10; ++i) figure->advanceTime(0.05);
    EXPECT_THAT(heard, ElementsAre("swish", "0"));
    // Two more loops in a single step bring two more signals each: 2 + 4 = 6.
    figure->advanceTime(1);
    EXPECT_EQ(heard.size(), 6u);

    heard.clear();
    state->setAnimation(0, "wave", false);
    state->setAnimation(3, "empty", true);
    figure->advanceTime(0);
    // Starting an animation and advancing by nothing sends no signal.
    EXPECT_TRUE(heard.empty());
    figure->advanceTime(5);
    figure->advanceTime(5);
    // "empty" has no length, so looping it must neither hang nor repeat: it completes once. The
    // second long step adds nothing for either track, and the arm stays at its last key.
    EXPECT_THAT(heard, ElementsAre("swish", "0", "3"));
    EXPECT_EQ(pose(1).angle, 90);
}

TEST_F(SkeletonTest, AListenerThatChangesTheAnimationHearsNoMoreOfTheOldOne) {
    // The fixture's listener was added first, so it notes the "0" before this one switches to
    // "hop". The two further loops of "wave" that fit into three seconds are not heard.
    state->addEventListener(AnimationState::EVENT_COMPLETE, [&] { state->setAnimation(0, "hop", true); });
    state->setAnimation(0, "wave", true);
    figure->advanceTime(3);
    EXPECT_THAT(heard, ElementsAre("swish", "0"));
    // An unknown name throws and leaves the running animation in place.
    EXPECT_THROW(state->setAnimation(0, "fly", true), Error);
    EXPECT_EQ(state->animation(0)->name, "hop");
}

TEST_F(SkeletonTest, AMixMeltsIntoTheNewAnimationAndLetsGoOfTheOld) {
    state->setAnimation(0, "wave", false);
    figure->advanceTime(1);
    state->setAnimation(0, "hop", false, 0.5);
    // Halfway through the mix the hip is between 100 and 80. "hop" has no keys for the arm, so its
    // angle goes from 90 back towards the setup pose's 0.
    figure->advanceTime(0.25);
    EXPECT_EQ(pose(0).y, 90);
    EXPECT_EQ(pose(1).angle, 45);
    figure->advanceTime(0.5);
    EXPECT_EQ(pose(0).y, 80);
    EXPECT_EQ(pose(1).angle, 0);
}

TEST_F(SkeletonTest, MistakesAreNamed) {
    // Each row breaks one thing in kFigure and gives the part of the message that leads to it. A
    // bone that names itself as its parent is told there is no such bone.
    const struct {
        std::string_view right, wrong, message;
    } cases[] = {
        {R"("parent": "hip")", R"("parent": "arm")", R"(bone "arm": there is no bone "arm")"},
        {"[0, 1, 2]", "[0, 1, 3]", "there is no point 3"},
        {R"("picture": "blue")", R"("picture": "teal")", R"(no picture "teal")"},
        {"[0.5, 90]", "[-1, 90]", R"(animation "wave": bone "arm": property "angle": the key at -1)"},
        {"[0.5, null]", R"([0.5, "cape"])", R"(no skin has "cape")"},
        {R"("hold")", R"("wobble")", R"(no curve "wobble")"},
        {R"("x": 60)", R"("x": "far")", "x must be a number"},
    };
    for (const auto& row : cases) {
        std::string text(kFigure);
        // Replaces the first match only. If the text isn't there, replace throws std::out_of_range
        // and the row can't pass unnoticed.
        text.replace(text.find(row.right), row.right.size(), row.wrong);
        EXPECT_THAT([&] { SkeletonData::parse(text, *atlas); }, ThrowsMessage<Error>(HasSubstr(row.message)));
    }
    // The atlas asks for a page that is not among the pictures handed to it.
    EXPECT_THROW(make<SkeletonAtlas>(R"({"a": {"page": "gone"}})", Value::record()), Error);
}

}  // namespace
}  // namespace quorin::test
