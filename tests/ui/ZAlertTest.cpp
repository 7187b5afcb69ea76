#include "ui/ZAlert.h"

#include "UITest.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/time/Clock.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"

namespace quorin::test {
namespace {

class ZAlertTest : public UITest {
public:
    void providePanel() {
        library.clip("root", still({placed("plate", "bg2", 0, 0, 7.5, 4), textAt("title_txt", 0, 0, 700),
                                    textAt("cont_txt", 0, 50, 700), placed("plate", "ok_btn_弹动", 0, 300),
                                    placed("plate", "ok_c_btn_弹动", 200, 300),
                                    placed("plate", "cancle_btn_弹动", 400, 300),
                                    placed("dot", "close_btn_弹动", 700)})
                                 .at("uiObj", 0, json::parse(R"({"bg2": {"type": "stretchH"}})")));
        provideLibrary("alert2", "ui", library);
    }
    /// The answer is heard as "text:flag".
    Value ask(std::string_view text, int type = ZAlert::OK | ZAlert::CANCEL) {
        return ZAlert::show(
            text, type,
            [this](int flag, const Value& cs) { heard.push_back(fmt::format("{}:{}", cs, flag)); }, text);
    }
    static Ref<DisplayObject> part(std::string_view name) {
        return Util::findDisplayByName(ZAlert::instance, name);
    }
    static std::string shown() { return ZAlert::getCurrObj().opt("cont").str(); }
};

TEST_F(ZAlertTest, RequestsMadeDuringTheLoadTakeTurnsAndAllGetTheirAnswers) {
    providePanel();
    const auto overlay = NativeStage::instance()->addNew<Quad>(10, 10);
    ask("a");
    advance(50);
    ask("b");
    ZAlert::close(ask("withdrawn"));
    ask("c");
    advance(1200);
    EXPECT_FALSE(overlay->visible());

    Input::tap(middleOf(part("cancle_btn_弹动")));
    // The next flies in once the last has flown out, and must stand a second from its first drawing.
    advance(2100);
    Input::pressKey('J');
    Input::pressKey(KeyCode::ENTER);
    advance(2100);
    Input::pressKey(KeyCode::BACK);
    advance(1100);
    EXPECT_THAT(heard, ElementsAre("a:4", "b:2", "c:4"));
    EXPECT_FALSE(ZAlert::instance);
    EXPECT_TRUE(overlay->visible());
}

TEST_F(ZAlertTest, AKeyAnswersOnlyWhatWasOnShowBeforeItWentDown) {
    providePanel();
    ask("warm");
    advance(1200);
    Input::pressKey(KeyCode::ENTER);
    advance(1200);

    // The attack key is held through the fight, and repeats; the price comes up meanwhile.
    Input::keyDown('J');
    ask("retry");
    advance(1000);
    Input::keyDown('J');
    Input::keyUp('J');
    // Pressed before it could be read, then pressed again.
    advance(200);
    ask("buy");
    advance(100);
    Input::pressKey(KeyCode::ENTER);
    Input::pressKey(KeyCode::BACK);
    advance(200);
    Input::keyDown(KeyCode::ENTER);
    advance(600);
    Input::keyDown(KeyCode::ENTER);
    EXPECT_THAT(heard, ElementsAre("warm:2"));
    Input::keyUp(KeyCode::ENTER);
    advance(200);
    Input::pressKey('J');
    EXPECT_THAT(heard, ElementsAre("warm:2", "buy:2"));
}

TEST_F(ZAlertTest, AKeyAnswersOnceTheQuestionHasStoodASecondAndTheKeyHasLainStillAsLong) {
    providePanel();
    ask("warm");
    advance(1200);
    Input::pressKey(KeyCode::ENTER);
    advance(1200);
    // The attack key was down as the price came up; it rests only from when it is let go.
    Input::keyDown('J');
    ask("revive");
    advance(800);
    Input::pressKey(KeyCode::ENTER);
    advance(700);
    Input::keyUp('J');
    advance(600);
    Input::pressKey('J');
    EXPECT_THAT(heard, ElementsAre("warm:2"));
    advance(1000);
    Input::pressKey('J');
    EXPECT_THAT(heard, ElementsAre("warm:2", "revive:2"));
}

TEST_F(ZAlertTest, AKeyStruckOnThroughTheQuestionAnswersOnlyOnceItHasRestedASecond) {
    providePanel();
    struct Rhythm {
        double everyMs;
        int key;
        int answer;
    };
    // The fight ends under a hail of blows, at a player's pace, which goes on long after the question came.
    const Rhythm rhythms[] = {{300, 'J', ZAlert::OK},
                              {500, KeyCode::ENTER, ZAlert::OK},
                              {900, 'J', ZAlert::OK},
                              {700, KeyCode::BACK, ZAlert::CANCEL}};
    for (const auto& [everyMs, key, answer] : rhythms) {
        heard.clear();
        ask("revive");
        Input::pressKey(key);
        for (double ms = everyMs; ms < 5000; ms += everyMs) {
            advance(everyMs);
            Input::pressKey(key);
        }
        EXPECT_THAT(heard, IsEmpty()) << everyMs;
        // The player stops, reads, and presses once.
        advance(1000);
        Input::pressKey(key);
        EXPECT_THAT(heard, ElementsAre(fmt::format("revive:{}", answer))) << everyMs;
        advance(1200);
    }

    // A tap on a button answers at once, even as the keys are struck.
    heard.clear();
    ask("revive");
    advance(300);
    Input::pressKey('J');
    Input::tap(middleOf(part("ok_btn_弹动")));
    EXPECT_THAT(heard, ElementsAre("revive:2"));
}

TEST_F(ZAlertTest, ARequestThatHoldsBackTapsAnswersATapOnlyOnceItHasStoodAndThePointerHasRested) {
    providePanel();
    // A hold in the fight is broken by tapping fast anywhere; the hero falls, and the offer comes up under
    // the taps, some of which land on its buttons.
    for (const std::string_view button : {"ok_btn_弹动", "cancle_btn_弹动"}) {
        heard.clear();
        Input::tap({5, 5});
        ZAlert::holdBackTaps(ask("revive"));
        for (int i = 0; i < 20; ++i) {
            advance(200);
            Input::tap(i % 2 ? Point{5, 5} : middleOf(part(button)));
        }
        EXPECT_THAT(heard, IsEmpty()) << button;
        // The player stops, reads, and taps once.
        advance(1000);
        Input::tap(middleOf(part(button)));
        EXPECT_THAT(heard, testing::SizeIs(1)) << button;
        advance(1200);
    }
    // Tapped before it has stood a second, with the pointer long still, it answers nothing either.
    heard.clear();
    advance(2000);
    ZAlert::holdBackTaps(ask("revive"));
    advance(600);
    Input::tap(middleOf(part("ok_btn_弹动")));
    EXPECT_THAT(heard, IsEmpty());
    advance(1100);
    Input::tap(middleOf(part("ok_btn_弹动")));
    EXPECT_THAT(heard, ElementsAre("revive:2"));
}

TEST_F(ZAlertTest, ARequestThatHoldsBackTapsTakesNoAnswerWhileAnyKeyOrThePointerStirs) {
    providePanel();
    // The offer stands unseen for a while; then the player clicks fast on the box between its buttons, walks
    // a step and strikes the attack key on. The attack key itself had lain still the whole time.
    const auto mash = [&] {
        advance(3000);
        for (int i = 0; i < 10; ++i) {
            Input::tap(middleOf(part("cont_txt")));
            advance(80);
        }
        Input::keyDown('D');
        advance(120);
        Input::keyUp('D');
        for (int i = 0; i < 8; ++i) {
            advance(220);
            Input::pressKey('J');
        }
    };
    ZAlert::holdBackTaps(ask("revive"));
    mash();
    EXPECT_THAT(heard, IsEmpty());
    // Everything lies still for a second, and one press answers.
    advance(1000);
    Input::pressKey('J');
    Input::pressKey('J');
    EXPECT_THAT(heard, ElementsAre("revive:2"));

    // A key struck just before a tap holds the tap back as well, and a tap a key.
    heard.clear();
    ZAlert::holdBackTaps(ask("revive"));
    advance(2000);
    Input::pressKey('D');
    advance(500);
    Input::tap(middleOf(part("cancle_btn_弹动")));
    advance(500);
    Input::pressKey(KeyCode::BACK);
    EXPECT_THAT(heard, IsEmpty());
    advance(1000);
    Input::tap(middleOf(part("cancle_btn_弹动")));
    EXPECT_THAT(heard, ElementsAre("revive:4"));

    // An ordinary question is answered by the first press of a key that has lain still.
    heard.clear();
    advance(1200);
    ask("sell");
    mash();
    EXPECT_THAT(heard, ElementsAre("sell:2"));
}

TEST_F(ZAlertTest, KeysStruckOnThroughALongTurnAndHeardTogetherAfterItStillCountAsStruckOn) {
    providePanel();
    ask("warm");
    advance(1200);
    Input::pressKey(KeyCode::ENTER);
    advance(1200);
    // The clock stands still through a turn of the loop; what the window queued meanwhile is heard in the
    // next turn, each key as having gone as early as the turn before.
    const auto strikeThroughTurn = [&](double turnMs, int times) {
        const double turnBegan = Clock::now();
        advance(turnMs);
        for (int i = 0; i < times; ++i) {
            Input::keyDown('J', {}, turnBegan);
            Input::keyUp('J', {}, turnBegan);
        }
    };

    // The attack key is struck every quarter second, and the turn that brings the price up takes more than a
    // second on a loaded machine.
    ask("revive");
    strikeThroughTurn(1200, 5);
    EXPECT_THAT(heard, ElementsAre("warm:2"));
    ZAlert::close();
    advance(1200);

    // The key is struck on through quick turns, then through one that takes more than a second.
    ask("retry");
    for (int i = 0; i < 8; ++i) strikeThroughTurn(250, 1);
    strikeThroughTurn(1100, 4);
    EXPECT_THAT(heard, ElementsAre("warm:2"));

    // The player stops, reads, and presses once.
    advance(1000);
    strikeThroughTurn(20, 1);
    EXPECT_THAT(heard, ElementsAre("warm:2", "retry:2"));
}

TEST_F(ZAlertTest, ANewRequestReplacesTheShownOneAndPicksItsButtons) {
    providePanel();
    ask("first");
    advance(200);
    const std::pair<int, std::string> cases[] = {{0, ""},  {2, "1"},   {4, "3"},  {6, "02"},
                                                 {8, "3"}, {10, "13"}, {12, "3"}, {14, "023"}};
    const char* const buttons[] = {"ok_btn_弹动", "ok_c_btn_弹动", "cancle_btn_弹动", "close_btn_弹动"};
    for (const auto& [type, expected] : cases) {
        ask("next", type);
        std::string visible;
        for (int i = 0; i < 4; ++i) visible += part(buttons[i])->visible() ? std::to_string(i) : "";
        EXPECT_EQ(visible, expected) << type;
    }

    ZAlert::close();
    ask("last");
    root->addNew<Quad>(10, 10);
    advance(3000);
    EXPECT_EQ(shown(), "last");
    EXPECT_EQ(root->childrenFromTop().front(), ZAlert::instance);
    Util::turnStage();
    EXPECT_FALSE(ZAlert::instance);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(ZAlertTest, GrowsWithItsContentAndLeavesADisplayToItsOwner) {
    providePanel();
    ask("一行");
    advance(1200);
    const double low = part("bg2")->height();
    ask("一\n二\n三\n四\n五\n六");
    EXPECT_GT(part("bg2")->height(), low + 80);

    const auto picture = make<Quad>(200, 200);
    ZAlert::show(picture);
    advance(1100);
    EXPECT_THAT(middleOf(picture), isNear(Point{512, 384}, 2));
    Util::turnStage();
    EXPECT_FALSE(picture->isDisposed());
}

TEST_F(ZAlertTest, NeverAgreesToAQuestionThatItCannotShow) {
    installFileHooks();
    allowErrors();
    for (const int type : {ZAlert::OK, ZAlert::OK | ZAlert::CANCEL}) {
        ask("buy", type);
        advance(500);
        EXPECT_FALSE(ZAlert::instance);
    }
    EXPECT_THAT(heard, ElementsAre("buy:2", "buy:4"));
    EXPECT_EQ(logged("无法显示:buy"), 2);
}

TEST_F(ZAlertTest, LoadsDuringAPauseAndGoesWhenItsOnlyRequestIsWithdrawn) {
    writeLibrary("alert2", "ui");
    Util::pauseAll(true);
    ZAlert::close(ask("a"));
    advance(500);
    EXPECT_FALSE(ZAlert::instance);
    EXPECT_TRUE(Util::isPauseing());
}

TEST_F(ZAlertTest, ASceneChangeBeforeThePanelIsBuiltNeverLeavesJustTheDimming) {
    installFileHooks();
    // Its parts are of no matter here, and their absence is logged.
    allowErrors();
    writeLibrary("alert2", "ui", ClipLibrary("alert2").clip("root", still({textAt("cont_txt", 0, 0, 700)})));
    const auto assets = ZAssetManager::getInstance();
    for (const int ms : {0, 1, 50, 200}) {
        ask("a");
        if (ms > 0) advance(ms);
        const bool wasShown = !shown().empty();
        Util::turnStage();
        assets->disposeAll();
        advance(1500);
        EXPECT_EQ(ZAlert::instance && part("cont_txt"), !wasShown) << ms;
        EXPECT_EQ(!ZAlert::instance, wasShown) << ms;

        Util::turnStage();
        assets->disposeAll();
    }
}

TEST_F(ZAlertTest, OtherButtonPicturesLastForOneRequest) {
    providePanel();
    const auto mine = Texture::fromColor(30, 20, 0x0000FF, 1);
    ZAlert::show("a", ZAlert::OK, nullptr, nullptr, {}, Value::record({{"ok", mine}}));
    advance(200);
    const auto button = part("ok_c_btn_弹动").as<Image>();
    EXPECT_EQ(button->texture(), mine);
    EXPECT_EQ(button->width(), 30);
    ask("b", ZAlert::OK);
    EXPECT_EQ(button->width(), 100);
}

}  // namespace
}  // namespace quorin::test
