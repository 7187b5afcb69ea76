/*
 * Checks the settings screen against the stored preferences it shows and changes. Opening it
 * pauses the game, its switches read and write global settings of Util and ZContralView, and
 * closing it ends the pause before the window has finished leaving. The tests press buttons by
 * tapping the middle of a named display, then look at the global setting, the switch or the pause
 * state.
 */
#include "kiv/UISetup.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/PadChoice.h"
#include "platform/display/Quad.h"
#include "platform/input/Input.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Preferences.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

class SetupTest : public KivTest {
public:
    Ref<UISetup> opened() {
        const auto setup = UISetup::getInstance();
        setup->show();
        // Shown twice on purpose: one close must still end the pause and clear the instance after
        // a repeated show().
        setup->show();
        EXPECT_TRUE(advanceUntil([&] { return setup->ui() != nullptr; }));
        advance(700);
        return setup;
    }
    void press(std::string_view name) { Input::tap(boxOf(name).center()); }
    bool isChecked(std::string_view name) const { return ButtonLogic::getIsSelect(shown(name)); }
    std::string text(std::string_view name) const { return shown(name).as<ZTextField>()->text(); }
};

TEST_F(SetupTest, OpensPausedWithEverySwitchAsStoredAndClosesAgain) {
    // The settings are stored before the screen opens, with light off and the others on, so that a
    // switch showing a fixed state instead of the stored one would be noticed.
    Util::setIsPlaySound(true);
    Util::setIsShowLight(false);
    Util::setIsVibrate(true);
    // Type 1 corresponds to a checked switchCtrl box, and the press further down turns it into 2.
    // The button model corresponds to a checked ctrl box, with roundCtrl unchecked.
    ZContralView::setContralType(1);
    ZContralView::setContralModel(std::string(kit::kButtonModel));
    const auto setup = opened();
    keep("setup-screen");
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_TRUE(isChecked("sound_btnCB"));
    EXPECT_FALSE(isChecked("light_btnCB"));
    EXPECT_TRUE(isChecked("lizi_btnCB"));
    EXPECT_TRUE(isChecked("shake_btnCB"));
    EXPECT_TRUE(isChecked("switchCtrl_btnCB"));
    EXPECT_FALSE(isChecked("roundCtrl_btnCB"));
    EXPECT_TRUE(isChecked("ctrl_btnCB"));
    // Outside a demo build the developer switches always read off.
    Util::setIsHoldAllLib(true);
    EXPECT_FALSE(isChecked("effect_btnCB"));
    EXPECT_THAT(text("游戏版本号_txt"), testing::StartsWith("gv:"));
    EXPECT_THAT(text("游戏版本号_txt"), testing::HasSubstr("\t\tpv:"));
    EXPECT_THAT(text("游戏时长_txt"), testing::StartsWith("游戏时长:"));
    EXPECT_THAT(text("用户ID_txt"), testing::StartsWith("用户ID: "));

    press("light_btnCB");
    EXPECT_TRUE(Util::isShowLight());
    press("switchCtrl_btnCB");
    EXPECT_EQ(ZContralView::contralType(), 2);
    // ctrl is the box already checked, so pressing it does not leave both boxes empty but moves
    // the choice to the round pad.
    press("ctrl_btnCB");
    EXPECT_TRUE(isChecked("roundCtrl_btnCB")) << "the two pad boxes act as one pair";
    EXPECT_EQ(ZContralView::contralModel(), kit::kRoundModel);

    // Any child of the root will do here; it is hidden by the test, not by the screen, and is
    // shown on closing all the same.
    const auto hidden = Util::root()->addNew<Quad>(10, 10);
    hidden->setVisible(false);
    press("close_btn_弹动");
    // The pause ends as soon as closing starts. Disposal is checked only after another 700 ms,
    // when the leaving animation is over.
    EXPECT_FALSE(Util::realIsPauseing());
    EXPECT_TRUE(hidden->visible()) << "closing shows every child of the root";
    advance(700);
    EXPECT_TRUE(setup->isDispose());
    EXPECT_FALSE(UISetup::instance);
}

TEST_F(SetupTest, LeavesTowardsHalfItsDesignHeightAboveTheStage) {
    const auto setup = opened();
    // Read before close(), because the goal of the movement depends on it. With a height of 600
    // the expected y would be 0.0877 * 300, about 26, so the tolerance of 8 still tells the swing
    // from standing still at 0.
    const double height = setup->ui()->contentH();
    setup->close();
    advance(300);
    // Half way through an ease-in-back the window has swung 0.0877 of the way back down, from 0 away from
    // the goal of minus half its height.
    EXPECT_NEAR(setup->ui()->y(), 0.0877 * height / 2, 8);
    advance(400);
    EXPECT_TRUE(setup->isDispose());
}

TEST_F(SetupTest, TheUpdateLogRunsTheWorldUntilItStartsToClose) {
    const auto reader = make<EventDispatcher>();
    // A plain dispatcher takes the place of the letter reader. The screen gets it as the result of
    // the plugin call and must listen on it for "closestart", at which the pause returns, without
    // waiting for the reader to be gone.
    Util::pluginObj.set("书信", Function([reader](const Value&) { return reader; }));
    opened();
    press("更新日志_btn_弹动_mc");
    EXPECT_FALSE(Util::realIsPauseing());
    reader->dispatchEventWith("closestart");
    EXPECT_TRUE(Util::realIsPauseing());
}

TEST_F(SetupTest, LogOutAsksFirst) {
    opened();
    press("logout_btn_弹动");
    advance(500);
    // One press only raises the question; the alert is left unanswered here.
    EXPECT_TRUE(ZAlert::instance);
    EXPECT_EQ(ZAlert::getCurrObj()["cont"].str(), "是否要注销当前账号重新开始？");
}

}  // namespace
}  // namespace quorin::test
