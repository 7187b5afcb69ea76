/*
 * Exercises the title, the tips, the number display and the basic panel, each with a tiny library
 * built for the test. Time is stepped past the point where a piece should change or end, and the
 * children of the root then tell what is left on screen. Callbacks write to the shared heard list,
 * where their order counts as much as their content.
 */
#include "UITest.h"
#include "game/text/ZTextField.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "platform/display/Quad.h"
#include "tooles/util/Display.h"
#include "ui/BasicUI.h"
#include "ui/NumberDisplay.h"
#include "ui/StageFont.h"
#include "ui/TipDisplay.h"

namespace quorin::test {
namespace {

class SmallPiecesTest : public UITest {
public:
    Ref<BasicUI> panel() {
        provideLibrary("panel", "ui", library.clip("root", still({placed("plate", "close_btn_弹动")})));
        return make<BasicUI>("panel");
    }
};

TEST_F(SmallPiecesTest, ATitleShowsOnceAndEndsEvenWithoutItsSecondLine) {
    // The layout has an area for the first line alone, and show is given no second text; the title
    // must still run to its end.
    provideLibrary(
        "UIStageFont", "ui",
        library.clip("root",
                     still({placed("plate", "top", 0, 0, 4)})
                         .at("areaObject", 0,
                             json::parse(R"([{"id": "中文", "x": 0, "y": 20, "w": 400, "h": 40}])"))));
    StageFont::getInstance()->show("灰烬谷");
    // Comes while the first title is still up and is dropped: it neither replaces the text nor
    // queues after it.
    StageFont::getInstance()->show("别处");
    advance(1000);
    const auto line = Util::findDisplayByName(root, "cn").as<ZTextField>();
    EXPECT_EQ(line->text(), "灰烬谷");
    EXPECT_NEAR(middleOf(line).x, 512, 2);
    advance(1000);
    EXPECT_FALSE(StageFont::instance);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(SmallPiecesTest, TipsTakeTurnsAndOnlyABlockingOneWaitsToGoOn) {
    const auto tip = [&](std::string cont, const Value& params) {
        TipDisplay::getInstance()->show(Value::record({{"cont", cont}, {"params", params}, {"isKeep", 0}}),
                                        [=, this] { heard.push_back(cont); });
    };
    tip("一", nullptr);
    tip("二", "不阻塞");
    tip("三", nullptr);
    advance(2900);
    EXPECT_THAT(heard, IsEmpty());
    advance(300);
    // The first tip ends after about three seconds. The second then takes its place and, as it
    // does not block, reports at once, even before the first one's own callback is heard.
    EXPECT_THAT(heard, ElementsAre("二", "一"));
    EXPECT_EQ(root->getChildAt(0).as<ZTextField>()->text(), "二");

    // Disposing drops the third tip, which is still waiting: nine seconds later there are still
    // two callbacks.
    TipDisplay::instance->dispose();
    advance(9000);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(SmallPiecesTest, DigitsStandSideBySide) {
    const auto number = make<NumberDisplay>(library.picture("_-", 5).picture("_4", 10).picture("_5", 20), 4);
    number->setNumber(-45);
    // The pictures are 5, 10 and 20 wide, so the last digit starts at 5 + 10 = 15 and the whole is
    // 35.
    EXPECT_EQ(number->getChildAt(2)->x(), 15);
    EXPECT_EQ(number->width(), 35);
}

TEST_F(SmallPiecesTest, APanelSlidesInAndItsCloseButtonClearsItAway) {
    panel()->show();
    advance(800);
    EXPECT_NEAR(root->getChildAt(0)->alpha(), 0.8, kRounding);
    // The close button lies at the middle of the panel, which has come to rest at the middle of
    // the stage.
    Input::tap({512, 384});
    advance(700);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(SmallPiecesTest, ABlurredScreenComesBackHoweverThePanelEnds) {
    const auto world = root->addNew<Quad>(100, 100);
    panel()->show(nullptr, true, BasicUI::kBlur);
    EXPECT_FALSE(world->visible());
    ShowCurrScriptLogic::instance->dispatchEventWith(ShowCurrScriptLogic::EVENT_TURN_STAGE);
    EXPECT_TRUE(world->visible());

    // This library is written as a file and has to be read first, so close comes before the panel
    // has any content. The hidden world must return all the same, and is the one child left.
    writeLibrary("slow", "ui");
    const auto early = make<BasicUI>("slow");
    early->show(nullptr, true, BasicUI::kBlur);
    early->close();
    advance(1000);
    EXPECT_TRUE(world->visible());
    EXPECT_EQ(root->numChildren(), 1);
}

}  // namespace
}  // namespace quorin::test
