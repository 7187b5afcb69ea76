/*
 * Drives two dialogs that a story waits on: one names the hero, the other picks a control pad.
 * Each fixture's opened() shows its dialog and runs the clock until a layout is there or the
 * dialog is disposed, so a failed load ends the wait as well. That the story goes on is seen in
 * nexts, which collects the word handed to the naming callback, or in closes, which counts
 * EVENT_CLOSE. For the naming dialog the timing of the taps matters as much as their place.
 */
#include "kiv/UIDirSelect.h"
#include "kiv/UIQiming.h"

#include "KivTest.h"
#include "game/ui/ZContralView.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/PadChoice.h"
#include "platform/input/Input.h"
#include "tooles/text/BanWord.h"
#include "tooles/util/Pause.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

/// The dialog as the opening story calls it, with a name table and one banned word.
class NamingTest : public KivTest {
public:
    NamingTest() {
        // Two rows give four possible names, either "name" followed by either "man"; the first
        // test accepts each of the four.
        provideTable("wanjiamingzibiao", json::parse(R"({"Sheet1": [
            {"name": "灰", "man": "烬"}, {"name": "林", "man": "风"}]})"));
        BanWord::strv = {"坏蛋", "糊涂"};
        // A roleName that starts with z_empty marks a hero who has not been named yet.
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "z_empty_7"})"));
    }

    Ref<UIQiming> opened() {
        const auto dialog = UIQiming::getInstance();
        dialog->show(Function([this](const Value& word) { nexts.push_back(word.str()); }),
                     Value::list({"go"}));
        EXPECT_TRUE(advanceUntil([&] { return dialog->ui() || dialog->isDispose(); }));
        // Long enough for the dialog to come in and stand, so that a test's first tap on the
        // button is taken.
        advance(1100);
        return dialog;
    }

    std::vector<std::string> nexts;
};

TEST_F(NamingTest, AHeroWithoutANameIsOfferedADrawnOneAndTheStoryGoesOnWhenItIsTaken) {
    const auto dialog = opened();
    keep("naming-dialog");
    EXPECT_FALSE(Util::realIsPauseing()) << "the dialog does not pause the game";
    EXPECT_FALSE(dialog->ui()->child("close_btn_弹动")->visible());
    const std::string drawn = dialog->fieldText();
    EXPECT_TRUE(drawn == "灰烬" || drawn == "灰风" || drawn == "林烬" || drawn == "林风") << drawn;

    dialog->setFieldText("阿 灰");
    Input::tap(boxOf("chengli_btn_弹动").center());
    advance(100);
    EXPECT_EQ(role->roleName(), "阿灰") << "sent without the blank";
    EXPECT_THAT(nexts, ElementsAre("go")) << "called as the dialog starts to leave";
    advance(700);
    EXPECT_TRUE(dialog->isDispose());
    EXPECT_THAT(nexts, ElementsAre("go"));
}

// The dialog comes up under the city's title while a player taps through the opening story: a tap that
// lands on its button before it has come in and stood takes no name unseen.
TEST_F(NamingTest, ATapBeforeTheDialogHasComeInAndStoodTakesNoName) {
    const auto dialog = UIQiming::getInstance();
    dialog->show(Function([this](const Value& word) { nexts.push_back(word.str()); }), Value::list({"go"}));
    ASSERT_TRUE(advanceUntil([&] { return dialog->ui() || dialog->isDispose(); }));
    for (const double at : {300.0, 800.0}) {
        // The first round also ran 50 ms after its tap, so the taps fall 300 ms and 850 ms after
        // the layout is there.
        advance(at - (at == 300 ? 0 : 300));
        Input::tap(boxOf("chengli_btn_弹动").center());
        advance(50);
        EXPECT_TRUE(nexts.empty()) << at;
        EXPECT_TRUE(role->roleName().starts_with("z_empty")) << at;
    }
    advance(1000);
    Input::tap(boxOf("chengli_btn_弹动").center());
    advance(100);
    EXPECT_THAT(nexts, ElementsAre("go"));
    EXPECT_FALSE(role->roleName().starts_with("z_empty"));
}

// Taps struck on through the story at a steady pace go on landing on the button once the dialog has stood:
// none of them takes the name. The first tap after the pointer has lain still a second does, and so does a
// tap straight after a draw on the dice.
TEST_F(NamingTest, TapsStruckOnThroughTheStoryTakeNoNameUntilThePointerHasRested) {
    for (const double pace : {250.0, 600.0, 900.0}) {
        // A finished round leaves a word in nexts and a taken name on the hero; both are reset
        // before the next pace.
        nexts.clear();
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "z_empty_7"})"));
        const auto dialog = UIQiming::getInstance();
        dialog->show(Function([this](const Value& word) { nexts.push_back(word.str()); }),
                     Value::list({"go"}));
        for (double at = 0; at < 3000; at += pace) {
            // At the first tap no time has passed since show, so it goes to a corner and does not
            // ask for the button's box.
            Input::tap(at == 0 ? Point{5, 5} : boxOf("chengli_btn_弹动").center());
            advance(pace);
        }
        EXPECT_TRUE(nexts.empty()) << pace;
        EXPECT_TRUE(role->roleName().starts_with("z_empty")) << pace;
        // The loop already ran one pace after its last tap, so this makes up exactly 1000 ms of
        // stillness: 250 + 750, 600 + 400 or 900 + 100.
        advance(1000 - pace);
        Input::tap(boxOf("chengli_btn_弹动").center());
        advance(100);
        EXPECT_THAT(nexts, ElementsAre("go")) << pace;
        advance(1000);
        EXPECT_TRUE(dialog->isDispose()) << pace;
    }
    nexts.clear();
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "z_empty_7"})"));
    const auto dialog = opened();
    Input::tap(boxOf("suiji_btn_弹动").center());
    // A rest of 300 ms is too short after a tap on the confirming button, as the paces above show,
    // but it is enough after the dice.
    advance(300);
    Input::tap(boxOf("chengli_btn_弹动").center());
    advance(100);
    EXPECT_THAT(nexts, ElementsAre("go")) << "a tap after a draw";
}

TEST_F(NamingTest, TheRulesOfANameAreCheckedInTheirOrder) {
    struct Case {
        const char* typed;
        const char* refusal;
    };
    // An empty refusal means that checkName returns no value and the name passes. The long name
    // has eleven characters, one over the limit.
    const Case cases[] = {
        {"阿灰", ""},
        {"阿 灰·Z9", ""},
        {"   ", "名字不符合格式请重新写..."},
        {"阿灰!", "名字不符合格式请重新写..."},
        {"一二三四五六七八九十壹", "名字最长不能超过10个字符"},
        // Only the simplified form holds the banned word.
        {"壞蛋", "您输入的名字包含敏感词“坏蛋”，请更换一个别的吧。"},
        // Only the name as typed does: the conversion changes one of its simplified characters.
        {"小糊涂", "您输入的名字包含敏感词“糊涂”，请更换一个别的吧。"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        EXPECT_EQ(UIQiming::checkName(each.typed).value_or(""), each.refusal);
    }
}

TEST_F(NamingTest, TheUnchangedNameClosesWithoutARequestAndAnEmptyOneIsRefused) {
    role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰"})"));
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Function([&](const std::string& tip) { tips.push_back(tip); }));
    const auto dialog = opened();
    EXPECT_EQ(dialog->fieldText(), "阿灰");
    dialog->setFieldText("");
    // The refusal leaves the dialog open and the callback uncalled, so the same dialog can be
    // confirmed again below.
    dialog->confirmClick();
    EXPECT_THAT(tips, ElementsAre("名字不能为空"));
    EXPECT_THAT(nexts, IsEmpty());
    dialog->setFieldText("阿灰");
    dialog->confirmClick();
    EXPECT_THAT(nexts, ElementsAre("go"));
}

TEST_F(NamingTest, AMissingLayoutStillLetsTheStoryGoOn) {
    allowErrors("qimingui");
    allowErrors("the screen closes");
    provideLibrary("QimingUI", "ui", Value::record({{"broken", true}}));
    allowErrors("没有找到动画文件");
    const auto dialog = opened();
    EXPECT_TRUE(dialog->isDispose());
    EXPECT_THAT(nexts, ElementsAre("go"));
    EXPECT_FALSE(UIQiming::instance);
}

/// The control choice that a story waits on.
class DirSelectTest : public KivTest {
public:
    Ref<UIDirSelect> opened() {
        const auto dialog = UIDirSelect::getInstance();
        // The listener goes on before show, so that a close sent by a failed load is counted too.
        dialog->addEventListener(Util::EVENT_CLOSE, [this] { ++closes; });
        dialog->show();
        // The second show comes while the first is still loading; the tests expect closes to be 1
        // all the same.
        dialog->show();
        EXPECT_TRUE(advanceUntil([&] { return dialog->ui() || dialog->isDispose(); }));
        advance(600);
        return dialog;
    }
    int closes = 0;
};

TEST_F(DirSelectTest, ChoosingAPadStoresItRebuildsThePadAndSendsClose) {
    // Choosing the pad already in use closes the dialog at once, so the round one is set first and
    // the tap picks the other.
    ZContralView::setContralModel(std::string(kit::kRoundModel));
    const auto dialog = opened();
    keep("control-choice");
    Input::tap(boxOf("传统_btn_弹动").center());
    EXPECT_TRUE(advanceUntil([&] { return closes > 0; }));
    EXPECT_EQ(ZContralView::contralModel(), kit::kButtonModel);
    EXPECT_EQ(ZContralView::contralClass(), "com.velkor.quorin.ui.ButtonContral");
    advance(600);
    EXPECT_TRUE(dialog->isDispose());
    EXPECT_EQ(closes, 1);
}

TEST_F(DirSelectTest, ThePadInUseClosesAtOnceAndAMissingLayoutSendsCloseToo) {
    ZContralView::setContralModel(std::string(kit::kRoundModel));
    // closes is read with no advance after choose, so the event has to be sent inside the call.
    opened()->choose(1);
    EXPECT_EQ(closes, 1);
    // Gives the first dialog time to go, so that the next opened() works on a new one.
    advance(600);

    allowErrors("没有找到动画文件");
    allowErrors("the screen closes");
    allowErrors("UIDirectionSelectErr");
    provideLibrary("UIDirectionSelect", "ui", Value::record({{"broken", true}}));
    closes = 0;
    const auto broken = opened();
    EXPECT_TRUE(broken->isDispose());
    EXPECT_EQ(closes, 1) << "the story that waits on the dialog goes on";
}

}  // namespace
}  // namespace quorin::test
