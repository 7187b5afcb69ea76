/*
 * Builds small ZUI screens from clip records and checks how the layout data in `uiObj`, `uiObj9`
 * and `areaObject` places, stretches and slices their children. screenOf() stores a record in the
 * library as "root" and puts a ZUI made from it on the stage; slicedPlate() does so for a single
 * plate with cut lines. Positions are checked through bounds, and sliced pictures by counting
 * painted pixels, which shows gaps and overruns.
 */
#include "UITest.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "support/Pixels.h"
#include "tooles/Log.h"

namespace quorin::test {
namespace {

class ZUITest : public UITest {
public:
    using UITest::UITest;

    Ref<ZUI> screenOf(const Value& record) { return root->addNew<ZUI>(library.clip("root", record)); }
    Ref<ZUI> slicedPlate(std::string_view lines) {
        return screenOf(still({placed("plate", "")}).set("uiObj9", json::parse(lines)));
    }
};

class ZUIFitTest : public ZUITest, public testing::WithParamInterface<Point> {
public:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
    // choose the size of the stage here.
    ZUIFitTest() : ZUITest(GetParam().x, GetParam().y) {}
};

TEST_P(ZUIFitTest, OneDesignFitsEveryShapeOfScreen) {
    const Value record =
        still({placed("plate", "bg", 0, 0, 16, 9), placed("plate", "corner", 1500, 800),
               placed("plate", "middle", 750, 400), placed("plate", "odd", 300, 0)})
            .set("screenW", 1600)
            .set("screenH", 900)
            .at("uiObj", 0, json::parse(R"({"bg": {"uitype": "stretchWH"}, "corner": {"p": "RB"},
                                            "middle": {"p": "HCV"}, "odd": {"p": "CH"}, "gone": {"p": "R"}})"))
            .at("areaObject", 0,
                json::parse(R"([{"id": "list", "x": 100, "y": 0, "w": 1500, "h": 50, "type": "stretchW"}])"));
    const Point size = GetParam();
    // The design of 1600 by 900 is scaled by the tighter side: 1680 by 720 gives min(1.05, 0.8) =
    // 0.8, and 1024 by 768 gives 0.64.
    const double scale = std::min(size.x / 1600, size.y / 900);

    // The second screen finds the area as the first has left it.
    for (int i = 0; i < 2; ++i) {
        const auto ui = screenOf(record);
        EXPECT_THAT(ui->child("bg")->getBounds(root), isNear(Rect{0, 0, size.x, size.y}));
        EXPECT_THAT(ui->child("corner")->getBounds(root).bottomRight(), isNear(size));
        EXPECT_NEAR(ui->child("corner")->getBounds(root).height, 100 * scale, kRounding);
        EXPECT_THAT(middleOf(ui->child("middle")), isNear(size / 2, 2));
        // "CH" places nothing, so the child keeps the x of its keyframe.
        EXPECT_EQ(ui->child("odd")->x(), 300);
        // Areas are measured in design units: on a stage 1680 wide the right edge is 1680 / 0.8 =
        // 2100. The second screen must arrive at the same edge and not stretch the area again.
        EXPECT_NEAR(ui->areaBox("list").right() * scale, size.x, kRounding);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ZUIFitTest,
                         testing::Values(Point{1280, 720}, Point{1680, 720}, Point{1024, 768}));

TEST_F(ZUITest, FollowersMoveAndGrowWithTheirLeaderThroughEveryLevel) {
    // The knob follows the bar, which follows the background, so a change must pass through two
    // levels. The badges a and b follow each other, and laying them out must still come to an end.
    const auto ui = screenOf(
        still({placed("plate", "bg"), placed("dot", "bar", 10, 80, 8, 1), placed("dot", "knob", 80, 80),
               placed("dot", "badge"), placed("dot", "a"), placed("dot", "b")})
            .at("uiObj", 0, json::parse(R"({"bg": {"type": "stretchWH"}, "0": {"p": "R"},
                "knob": {"follow": "bar", "p": "RB"}, "bar": {"follow": "bg", "p": "B", "type": "W"},
                "badge": {"follow": "bg", "p": "HC"}, "a": {"follow": "b"}, "b": {"follow": "a"}})")));
    EXPECT_TRUE(takeError("uiObj中貌似有冗余数据：0"));

    ui->setWidth(200);
    ui->setHeight(150);
    // The background grows from 100 by 100 to 200 by 150. The bar moves down by 50 to 130 and
    // widens by 100 to 180, and the knob goes along with the bar's right and lower edges from (80,
    // 80) to (180, 130).
    EXPECT_THAT(ui->child("bar")->bounds(), isNear(Rect{10, 130, 180, 10}));
    EXPECT_THAT(ui->child("knob")->position(), isNear(Point{180, 130}));
    EXPECT_EQ(ui->child("badge")->x(), 95);
}

TEST_F(ZUITest, ANestedPieceFrameTakesItsBoxFromItsMatrixAndOutlivesALostContext) {
    ClipRecord frame;
    // The pieces are numbered down each column: 0 to 2 are the left side, 3 to 5 the middle and 6
    // to 8 the right. Piece 5 lies at (10, 20), the middle of the lower edge.
    for (int i = 0; i < 9; ++i) frame.layer({placed("dot", i == 4 ? "centre" : "", i / 3 * 10, i % 3 * 10)});
    frame.layer({placed("dot", "pin", 10, 10)});
    // The anchored pieces come first, before those that they close up to.
    frame.at("uiObj", 0,
             json::parse(R"({"uiType": {"type": 9}, "8": {"p": "RB"}, "2": {"p": "B"}, "6": {"p": "R"},
        "1": {"type": "stretchH"}, "3": {"type": "stretchW"}, "centre": {"type": "stretchWH"},
        "5": {"type": "stretchW", "p": "B"}, "7": {"type": "stretchH", "p": "R"},
        "pin": {"follow": "centre", "p": "RB"}})"));
    library.clip("frame", frame);
    const auto ui = screenOf(still({placed("frame", "frame", 0, 0, 4, 2)}));

    // The matrix scales a frame of 30 by 30 by (4, 2); that becomes a box of 120 by 60 and the
    // scale returns to 1, so the corners keep their size.
    EXPECT_EQ(ui->child("frame")->scaleX(), 1);
    // The centre grows from 10 by 10 to 100 by 40, and the pin moves by the difference of (90,
    // 30).
    EXPECT_THAT(ui->child("frame/pin")->position(), isNear(Point{100, 40}));
    EXPECT_EQ(countPixels(paint(ui, 200, 100), 0xFFFF0000), 120 * 60);
    // As many textures as there are pieces with a stretch type.
    EXPECT_EQ(Value(library)["tmpTexture"].size(), 5);

    GpuContext::loseAndRestore();
    settle();
    EXPECT_EQ(countPixels(paint(ui, 200, 100), 0xFFFF0000), 120 * 60);
}

TEST_F(ZUITest, AGridOfSlicesIsCutOffWhereItWouldBeSqueezedTooFar) {
    // The lines may come in either order: 80 and 20 leave the same borders of 20 as 20 and 80.
    const auto ui = slicedPlate(R"({"cutX": [80, 20], "cutY": [20, 80]})");
    for (const Point size : {Point{300, 150}, Point{44, 200}, Point{44, 44}, Point{120, 120}}) {
        ui->setSize(size.x, size.y);
        EXPECT_EQ(countPixels(paint(ui, 320, 320), 0xFF00FF00), size.x * size.y);
        EXPECT_THAT(ui->getChildAt(8)->bounds(), isNear(Rect{size.x - 20, size.y - 20, 20, 20}));
        // At a width of 44 only 4 is left between the borders, but the middle slice stays 30 wide,
        // and the pixel count shows that its surplus is not painted outside.
        EXPECT_NEAR(ui->getChildAt(4)->width(), std::max(size.x - 40, 30.0), kRounding);
    }
    EXPECT_EQ(ui->numChildren(), 9);
}

TEST_F(ZUITest, TheMiddleOfThreeSlicesIsStretchedCutOffOrHidden) {
    const auto ui = slicedPlate(R"({"cutX": [20, 80]})");
    // The two ends take 40 together: 250 leaves 210 for the middle, 50 leaves 10, and 30 leaves
    // nothing, yet the painted width must still be exact.
    for (const double width : {250, 50, 30}) {
        ui->setWidth(width);
        EXPECT_EQ(countPixels(paint(ui, 300, 120), 0xFF00FF00), width * 100);
    }
}

TEST_F(ZUITest, NamesTheChildThatIsMissing) {
    const auto ui = screenOf(still({placed("dot", "icon")}));
    EXPECT_FALSE(ui->optionalChild("icon/num_txt"));
    // The child is there but is a picture and no ZClip, so child() throws; onClick() on an absent
    // name only logs an error.
    EXPECT_THROW(ui->child<ZClip>("icon"), Error);
    ui->onClick("buy_btn", [] {});
    EXPECT_TRUE(takeError("No child \"buy_btn\" in test:root"));
}

}  // namespace
}  // namespace quorin::test
