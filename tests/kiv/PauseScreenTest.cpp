/*
 * Checks the pause screen, UIShowZhanting, over a running game clock. The fixture collects the
 * uiTip messages and starts a repeating timer, whose count shows whether the game stands still.
 * Tests open the screen through opened(), press its controls by name with real taps and compare
 * the boxes with the settings behind them. The test of a broken layout calls show() itself,
 * because opened() expects a layout to arrive.
 */
#include "kiv/UIShowZhanting.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/PadChoice.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/UserId.h"
#include "ui/ButtonLogic.h"

namespace quorin::test {
namespace {

/// The pause screen over a fight whose game clock has a timer running.
class PauseScreenTest : public KivTest {
public:
    PauseScreenTest() {
        Util::pluginObj.set("uiTip",
                            Value(Function([this](const std::string& tip) { tips.push_back(tip); })));
        // Runs on the clock that the pause stops. One tick each 100 ms gives about ten in a
        // second, so the first test's demand for more than 5 leaves room.
        ZSetTimeout::setInterval(Function([this] { ++ticks; }), 100);
    }

    Ref<UIShowZhanting> opened() {
        const auto pause = UIShowZhanting::getInstance();
        pause->show();
        EXPECT_TRUE(advanceUntil([&] { return pause->layout() != nullptr; }));
        // Presses aim at the middle of a control's bounds, so the screen should have come to rest
        // first.
        advance(700);
        return pause;
    }
    void press(std::string_view name) { Input::tap(boxOf(name).center()); }
    // Reads the box on show, not the setting, so a test can tell when the two disagree.
    bool isChecked(std::string_view name) const { return ButtonLogic::getIsSelect(shown(name)); }

    int ticks = 0;
    std::vector<std::string> tips;
};

TEST_F(PauseScreenTest, PauseStopsTheFightAndContinueLetsItGoOnAtOnce) {
    advance(1000);
    const int before = ticks;
    EXPECT_GT(before, 5);
    const auto pause = opened();
    keep("pause-screen");
    EXPECT_TRUE(Util::isPauseing());
    // Counted again after opened(), because the timer may still tick while the layout loads.
    const int paused = ticks;
    advance(1000);
    EXPECT_EQ(ticks, paused) << "the fight's clock stands still";

    press("继续_btn_弹动");
    EXPECT_FALSE(Util::isPauseing()) << "released while the screen still slides away";
    UIShowZhanting::getInstance()->show();
    EXPECT_EQ(UIShowZhanting::instance, pause) << "a pause pressed during the slide does nothing";
    advance(700);
    EXPECT_FALSE(UIShowZhanting::instance);
    EXPECT_GT(ticks, paused);
}

TEST_F(PauseScreenTest, TheBoxesShowAndChangeTheSettings) {
    // The settings come before opened(), since the boxes take their state from them.
    Util::setIsPlaySound(true);
    Util::setIsVibrate(false);
    ZContralView::setContralType(2);
    ZContralView::setContralModel(std::string(kit::kRoundModel));
    opened();
    EXPECT_TRUE(isChecked("sound_btnCB"));
    EXPECT_FALSE(isChecked("shake_btnCB"));
    EXPECT_FALSE(isChecked("switchCtrl_btnCB"));
    EXPECT_TRUE(isChecked("roundCtrl_btnCB"));
    EXPECT_FALSE(isChecked("ctrl_btnCB"));

    press("sound_btnCB");
    press("shake_btnCB");
    press("switchCtrl_btnCB");
    EXPECT_FALSE(Util::isPlaySound());
    EXPECT_TRUE(Util::isVibrate());
    // The box is clear at type 2 and checked at type 1, so this one press moves the type from 2 to
    // 1.
    EXPECT_EQ(ZContralView::contralType(), 1);

    press("roundCtrl_btnCB");
    EXPECT_FALSE(isChecked("roundCtrl_btnCB"));
    EXPECT_TRUE(isChecked("ctrl_btnCB")) << "clearing the round pad chooses the buttons";
    EXPECT_EQ(ZContralView::contralModel(), kit::kButtonModel);
    EXPECT_EQ(ZContralView::contralClass(), "com.velkor.quorin.ui.ButtonContral");
    press("roundCtrl_btnCB");
    EXPECT_EQ(ZContralView::contralModel(), kit::kRoundModel);
    // Two quick presses go from round to buttons and back. The button pad may still be loading
    // when round is chosen again, and its late arrival must not replace the newer choice.
    press("roundCtrl_btnCB");
    press("roundCtrl_btnCB");
    EXPECT_EQ(ZContralView::contralModel(), kit::kRoundModel);
    advance(1000);
    EXPECT_EQ(ZContralView::contralModel(), kit::kRoundModel) << "a slower load does not win";
}

TEST_F(PauseScreenTest, ALayoutThatCannotBeBuiltLeavesTheGameRunning) {
    allowErrors("没有找到动画文件");
    provideLibrary("战场暂停", "ui", Value::record({{"broken", true}}));
    const auto pause = UIShowZhanting::getInstance();
    pause->show();
    advance(700);
    EXPECT_TRUE(takeError("UIShowZhantingErr:"));
    EXPECT_FALSE(Util::isPauseing()) << "no button could ever lift the pause";
    EXPECT_FALSE(UIShowZhanting::instance);
}

TEST_F(PauseScreenTest, ARetreatThatTheStageRefusesKeepsTheGamePaused) {
    ShowStageLogic::getInstance()->stageObj = Value::record({{"warty", "0"}});
    // Called just so that the instance exists before the retreat is pressed.
    ParseMosterLogic::getInstance();
    opened();
    press("撤退_btn_弹动");
    EXPECT_THAT(tips, ElementsAre("该场景禁止撤退"));
    EXPECT_TRUE(Util::isPauseing());
    EXPECT_TRUE(UIShowZhanting::instance);
}

TEST_F(PauseScreenTest, ATapOnTheUserIdCopiesIt) {
    opened();
    EXPECT_THAT(findChild<ZTextField>(UIShowZhanting::instance->layout(), "用户ID_txt")->text(),
                testing::HasSubstr("用户ID: "));
    press("用户ID_txt");
    // The clipboard gets the bare id, without the "用户ID: " that the field shows before it.
    EXPECT_EQ(Clipboard::text(), Util::getUserID());
    EXPECT_THAT(tips, ElementsAre("已经复制用户ID到剪贴板"));
}

}  // namespace
}  // namespace quorin::test
