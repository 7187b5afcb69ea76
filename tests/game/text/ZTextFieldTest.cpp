/*
 * Measures text fields by their sizes, painted ink and events: fixed boxes from clip records,
 * numbers that roll to a new value, and glyph pictures fitted to an area. A changed field is often
 * compared with a fresh one given the final text, so leftovers of the change would show. Rolls
 * need game time to run, whereas plain changes are checked at once. Texture memory is followed
 * through a lost context, a scene change and a failed render.
 */
#include "game/text/ZTextField.h"

#include <gmock/gmock.h>

#include "game/text/ZImgTextField.h"
#include "movie/clip/ZClip.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/RootTexture.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using ZTextFieldTest = EngineTest;

// Gives the box of what is really drawn, which can be far smaller than the bounds the field
// reports.
Rect inkOf(const Ref<DisplayObject>& display) {
    return paint(display, 400, 300)->contentBounds();
}

Ref<ZTextField> clipText(std::string_view text, std::string_view align, bool isMultiLine = false) {
    // The record is parsed anew on each call, so the values set below stay with one field.
    const Value record = json::parse(R"({"w": 200, "h": 120, "autoSize": "none", "tf": {"size": "24"}})");
    record.set("val", text);
    record.set("ml", isMultiLine);
    record["tf"].set("align", align);
    return ZTextField::fromClipRecord(record);
}

TEST_F(ZTextFieldTest, TheSizeIsTheHeightOfTheInk) {
    EXPECT_NEAR(make<ZTextField>("观亮", 36)->height(), 36, 1);
    // The number 0 is drawn as a digit and not taken for an empty text.
    EXPECT_NEAR(make<ZTextField>(0, 36)->height(), 36, 1);
    // A fractional size is rounded up, here from 23.4 to 24.
    EXPECT_EQ(make<ZTextField>("", 23.4)->size(), 24);

    const auto field = make<ZTextField>("甲<font color='#ff0000' size='90'>乙</font>", 36, 0x0000FF);
    EXPECT_LE(field->height(), 37) << "only the colour of the markup counts";
    EXPECT_GT(countPixels(paint(field, 100, 50), 0xFFFF0000), 50);
    field->setColor(0x00FF00);
    EXPECT_GT(countPixels(paint(field, 100, 50), 0xFF00FF00), 50);

    const double plainWidth = field->width();
    // The prefix is drawn and adds to the width but stays out of what text() returns.
    field->setBeforeText("×");
    EXPECT_GT(field->width(), plainWidth);
    EXPECT_TRUE(field->text().starts_with("甲"));

    field->setBeforeText("");
    field->setText("  ");
    EXPECT_EQ(field->numChildren(), 0);
}

TEST_F(ZTextFieldTest, AClipTextKeepsItsBox) {
    const auto centred = clipText("居中", "center");
    EXPECT_EQ(centred->bounds(), (Rect{0, 0, 200, 120}));
    EXPECT_NEAR(inkOf(centred).center().x, 100, 2);
    // The text keeps 2 clear of the box's edge: 200 - 2 = 198.
    EXPECT_NEAR(inkOf(clipText("靠右", "right", true)).right(), 198, 3);

    centred->setText("一段很长很长的居中文字会变成段落");
    // Painting only the top 28 rows leaves the first line alone, so its indent can be measured
    // without the lines below.
    const auto firstLine = paint(centred, 200, 28);
    EXPECT_NEAR(firstLine->contentBounds().x, 2 + 2 * 24, 3) << "several lines become an indented paragraph";

    const auto growing = clipText("一段很长很长的靠左文字", "left");
    EXPECT_GT(inkOf(growing).height, 40);
    growing->isAutoSize = true;
    growing->flush();
    // Eleven characters of 24 and a margin of 2 on either side make 268, now that the box may grow
    // beyond 200.
    EXPECT_NEAR(growing->width(), 11 * 24 + 4, 1);

    const auto tall = clipText("一段很长很长的靠左文字", "left", true);
    const double twoLines = tall->height();
    // The eleven characters fit eight to a line at 200 and four at 110, so two lines become three.
    tall->setWidth(110);
    EXPECT_EQ(tall->width(), 110);
    EXPECT_GT(tall->height(), twoLines + 20);
    tall->setItalic(true);
    tall->flush();
    EXPECT_TRUE(tall->italic());
}

// A roll moves by a tenth of the distance, rounded down but at least 1, and its last step lands on
// the target: from 5 to 100 the step is 9, and 95 is followed by 100. An empty start counts as 0.
// Text that is no number gives a single event with 0, and equal values give none.
TEST_F(ZTextFieldTest, NumbersRollAndEndOnTheTextThatWasAssigned) {
    const struct {
        const char* from;
        const char* to;
        std::vector<double> steps;
    } cases[] = {
        {"5", "100", {14, 23, 32, 41, 50, 59, 68, 77, 86, 95, 100}},
        {"100", "97", {99, 98, 97}},
        {"", "02", {1, 2}},
        {"10", "12.5", {11, 12}},
        {"5000000000", "5000000002", {5000000001, 5000000002}},
        {"many", "30", {0}},
        {"12", "12.0", {}},
    };
    for (const auto& roll : cases) {
        SCOPED_TRACE(roll.to);
        const auto field = make<ZTextField>(roll.from, 20);
        std::vector<double> steps;
        field->addEventListener(ZTextField::EVENT_UPDATE_NUM,
                                [&] { steps.push_back(field->animationNum()); });
        field->setText(roll.to);
        // The text is the assigned one at once, while the drawn number still has to catch up.
        EXPECT_EQ(field->text(), roll.to);
        advance(400);
        EXPECT_EQ(steps, roll.steps);
        // The final picture comes from the string as assigned, so "02" and "12.5" appear in full
        // although the steps are whole numbers.
        EXPECT_THAT(paint(field, 200, 30), looksLike(paint(make<ZTextField>(roll.to, 20), 200, 30)));
    }

    const auto field = make<ZTextField>(1, 20);
    const double narrow = field->width();
    // With the timers stopped the new number is drawn directly, which is why the width can be
    // checked without an advance.
    ZSetTimeout::stop();
    field->setText(1000);
    EXPECT_GT(field->width(), narrow * 3) << "nothing rolls during a pause";
    ZSetTimeout::play();

    // A pause that comes during a roll lands it, rather than holding a number that is no longer true.
    std::vector<double> steps;
    field->addEventListener(ZTextField::EVENT_UPDATE_NUM, [&] { steps.push_back(field->animationNum()); });
    field->setText(5000);
    // Time runs just up to the first step, so that the pause falls in the middle of the roll.
    ASSERT_TRUE(advanceUntil([&] { return !steps.empty(); }));
    Util::pauseAll(true);
    // The step is (5000 - 1000) / 10 = 400, hence 1400; the pause then adds one event for the
    // landing.
    EXPECT_THAT(steps, ElementsAre(1400, 5000));
    EXPECT_THAT(paint(field, 200, 30), looksLike(paint(make<ZTextField>(5000, 20), 200, 30)));
    Util::pauseAll(false);
    advance(400);
    EXPECT_EQ(steps.size(), 2u) << "nothing more rolls after the pause";
}

TEST_F(ZTextFieldTest, EveryModeSurvivesALostContextAndFreesItsTextures) {
    // Taken before the fields exist, this is the level the texture memory must return to.
    const size_t memory = RootTexture::totalMemory();
    root->addNew<ZTextField>("普通", 30, 0xFFFFFF);
    root->addNew<ZTextField>("<div>富<b>文本</b></div>", 30, 0xFFFFFF, 200)->setY(50);
    root->addNew<ZTextField>("分<b>页</b>", 30, TextStyle{.color = 0xFFFFFF, .w = 200, .h = 90})->setY(100);
    const auto rolling = root->addNew<ZTextField>(1, 30);
    const auto before = screenshot();
    GpuContext::loseAndRestore();
    EXPECT_THAT(screenshot(), looksLike(before));

    int disposals = 0;
    rolling->addEventListener(Util::EVENT_DISPOSE, [&] { ++disposals; });
    rolling->setText(1000);
    // The scene changes while a roll is under way, and the direct dispose after it must not
    // announce the end twice.
    Util::turnStage();
    rolling->dispose();
    settle();
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(RootTexture::totalMemory(), memory);
    // Only the field held by the local reference is still alive; the others went with the stage.
    EXPECT_EQ(Census::count("ZTextField"), 1);
}

TEST_F(ZTextFieldTest, AFailedRenderShowsNothingUntilTheNext) {
    // The field is made by its class name and driven through named members, the way a script
    // reaches it.
    const Value field = ClassInfo::find("game.ZTextField")->createAs<ZTextField>("甲", 30);
    // A limit of 1 leaves no room for a texture, so the next render fails and the width drops to 0
    // instead of keeping the old picture's.
    RootTexture::setMemoryLimit(1);
    field.set("text", "乙");
    EXPECT_TRUE(takeError("ZTextField:"));
    EXPECT_EQ(field["width"], 0);

    RootTexture::setMemoryLimit(1 << 20);
    field["setText"]("丙", 60);
    EXPECT_GT(field["width"].toNumber(), 50);
}

TEST_F(ZTextFieldTest, GlyphPicturesAreFittedToTheArea) {
    provideLibrary("effect", "effect",
                   ClipLibrary("effect")
                       .picture("_1", 10, 20)
                       .picture("spark", 20, 20)
                       .clip("_2", ClipRecord(2).layer({keyframe("spark"), keyframe("spark")})));
    const auto count = root->addNew<ZImgTextField>(json::parse(R"({"x": 10, "y": 5, "w": 300, "h": 40})"));
    count->align = "right";
    count->letterSpacing = -4;
    count->setText("1 21");
    // The height of 40 doubles the glyphs to 20, 40 and 20 wide. The 2 starts at 22, so the last 1
    // starts at 22 + 40 - 4 = 58 and ends at 78. Right alignment puts that end at 10 + 300 = 310.
    EXPECT_EQ(count->bounds(), (Rect{310 - 78, 5, 78, 40}));
    // The space makes no child, so index 1 is the clip of the 2.
    const auto clip = count->getChildAt(1).as<ZClip>();
    EXPECT_EQ(clip->x(), 22);

    // Assigning the same text again must keep the clip, not build a new one.
    count->setText("1 21");
    EXPECT_FALSE(clip->isDisposed());
    count->setText("连　");
    EXPECT_TRUE(clip->isDisposed());
    // A character without a glyph picture still gets a child fitted to the height, while the
    // full-width space gets none.
    EXPECT_EQ(count->numChildren(), 1);
    EXPECT_NEAR(count->height(), 40, 1e-9);
}

}  // namespace
}  // namespace quorin::test
