/*
 * Presses buttons, option groups and check boxes at fixed points and checks the events they send
 * and the faces they show. The fixture builds a layout in which the ending of a name, such as
 * _btn, _btnGroup or _btnCB, goes with the kind of control. Events from listeners and callbacks
 * are collected in heard, whose order the tests compare.
 */
#include "ui/ButtonLogic.h"

#include "UITest.h"
#include "platform/input/Touch.h"

namespace quorin::test {
namespace {

class ButtonLogicTest : public UITest {
public:
    ButtonLogicTest() {
        // The declared area of 100 by 100 decides where the button can be touched, whatever its
        // two faces cover.
        library
            .clip("button", still({placed("dot", "face"), placed("dot", "按下")})
                                .at("areaObject", 0,
                                    json::parse(R"([{"id": "热区", "x": 0, "y": 0, "w": 100, "h": 100}])")))
            .clip("choice", still({placed("plate", "默认"), placed("plate", "选择")}))
            .clip("tabs", still({placed("choice", "one"), placed("choice", "two", 100)}))
            .clip("root",
                  still({placed("button", "ok_btn_弹动"), placed("plate", "no_btn", 200),
                         placed("tabs", "left_btnGroup", 0, 200), placed("choice", "sound_btnCB", 400)}));
        ui = root->addNew<ZUI>(library);
        ui->setTouchable(true);
        ok = ui->child("ok_btn_弹动");
        listen(ok, {ButtonLogic::EVENT_CLICK, ButtonLogic::EVENT_HOLDDOWN, ButtonLogic::EVENT_HOLDUP});
    }

    Ref<ZUI> ui;
    Ref<DisplayObject> ok;
};

TEST_F(ButtonLogicTest, APressShowsAndShrinksAndClicksWhereTheButtonWas) {
    ui->addEventListener(TouchEvent::TOUCH, [&](const TouchEvent& event) {
        if (event.touch()->phase == TouchPhase::began) heard.push_back("parent");
    });
    // Near the corner on purpose: at a scale of 0.8 the area is just 80 wide, so the release at 95
    // counts only if it is tested against the button's full size.
    Input::touchBegin({95, 95});
    advance(600);
    EXPECT_NEAR(ok->scaleX(), 0.8, kRounding);
    EXPECT_TRUE(ui->child("ok_btn_弹动/按下")->visible());
    EXPECT_FALSE(ui->child("ok_btn_弹动/face")->visible());

    Input::touchEnd({95, 95});
    advance(600);
    // The parent has heard nothing, because by default the button stops the beginning of a touch
    // from going further.
    EXPECT_THAT(heard, ElementsAre("CLICK"));
    EXPECT_NEAR(ok->scaleX(), 1, kRounding);
    EXPECT_TRUE(ui->child("ok_btn_弹动/face")->visible());

    ButtonLogic::IS_BEGIN_STOP = false;
    Input::touchBegin({50, 50});
    // Ends outside the button, so the parent's entry is the only new one and no click follows.
    Input::touchEnd({150, 50});
    EXPECT_THAT(heard, ElementsAre("CLICK", "parent"));
}

TEST_F(ButtonLogicTest, NeitherAHoldNorALostWindowClicks) {
    Input::touchBegin({50, 50});
    // Long enough to become a hold, whose release sends HOLDUP in place of a click. The second
    // press is cut off by the lost window and sends nothing.
    advance(2500);
    Input::touchEnd({50, 50});
    Input::touchBegin({50, 50});
    Input::deactivate();
    EXPECT_THAT(heard, ElementsAre("HOLDDOWN", "HOLDUP"));
}

TEST_F(ButtonLogicTest, EachFingerIsTestedAgainstItsOwnButton) {
    ui->onClick("no_btn", [&] { heard.push_back("no"); });
    Input::touchBegin({50, 50}, 1);
    Input::touchBegin({250, 50}, 2);
    Input::touchEnd({50, 50}, 1);
    // The second finger lifts over the first button, but it had pressed no_btn, so neither button
    // clicks for it.
    Input::touchEnd({50, 50}, 2);
    EXPECT_THAT(heard, ElementsAre("CLICK"));
}

TEST_F(ButtonLogicTest, GroupsAndCheckBoxesKeepTheirStateInTheirFaces) {
    const auto tabs = ui->child<Sprite>("left_btnGroup");
    ui->onSelect("left_btnGroup",
                 [&](const Event&, const DisplayObject& option) { heard.push_back(option.name); });
    // Before any tap, the last option counts as selected.
    EXPECT_EQ(ButtonLogic::getCurrSelect(tabs)->name, "two");
    Input::tap({50, 250});
    EXPECT_EQ(ButtonLogic::getCurrSelect(tabs)->name, "one");
    EXPECT_TRUE(ui->child("left_btnGroup/two/默认")->visible());
    // Choosing the option that is already on returns false in both calls. Still, "one" is heard
    // twice and the tap explains just one of them, so a call that returns false can notify.
    EXPECT_FALSE(ButtonLogic::radioButtonSelectByName(tabs, "one"));
    EXPECT_FALSE(ButtonLogic::radioButtonSelect(tabs->getChildByName("one"), true));

    listen(ui->child("sound_btnCB"),
           {ButtonLogic::EVENT_CHECK_BOX_SELECT, ButtonLogic::EVENT_CHECK_BOX_UNSELECT});
    // The same tap twice: the first selects the box and the second clears it.
    Input::tap({450, 50});
    Input::tap({450, 50});
    EXPECT_THAT(heard, ElementsAre("one", "one", "CHECK_BOX_SELECT", "CHECK_BOX_UNSELECT"));
}

}  // namespace
}  // namespace quorin::test
