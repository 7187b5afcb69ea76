/*
 * Checks the short notices shown over the game: toasts, which queue and come one by one, and the
 * banners for new missions. The tests raise them through Util, the instances or an event, step the
 * clock with advance and look at the screen in between, often every 100 ms. Order, pauses, scene
 * changes and stacking are read from the display objects; one test reads a painted pixel instead.
 */
#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "kiv/UITip.h"
#include "kiv/mission/UIMissionTip.h"
#include "logic/mission/MissionLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "movie/clip/ZClip.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

class NoticesTest : public KivTest {
public:
    NoticesTest() { startPlugin(); }

    /// The text of the toast on the screen, or "" between toasts.
    std::string toastText() const {
        // The toast is found through its background: the first text field under the same parent as
        // "bg" holds the text. A "bg" without a parent is off the screen and counts as no toast.
        const auto bg = shown("bg");
        if (!bg || !bg->parent()) return {};
        for (const auto& child : bg->parent()->children()) {
            if (const auto field = child.as<ZTextField>()) return field->text();
        }
        return {};
    }

    /// The toasts seen, every 100 ms for `ms`, each once.
    std::vector<std::string> toastsOver(double ms) {
        std::vector<std::string> seen;
        for (double t = 0; t < ms; t += 100) {
            const std::string text = toastText();
            // Only the last text seen is compared, so equal toasts in a row count as one, while a
            // text that comes back later is listed again.
            if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
            advance(100);
        }
        return seen;
    }
};

TEST_F(NoticesTest, ToastsFollowOneAnotherEachForItsOwnTime) {
    Util::showTip("金币不足");
    Util::showTip("金币不足");
    Util::showTip("背包已满", 500);
    Util::callPlugin("uiTip", "领悟技能:“<font color='#ffffcc'>旋风攻击 等级:2”</font>");
    advance(600);
    keep("toast");
    // At 600 ms the 0.5 s rise is over, so the toast is measured where it rests; its bottom edge
    // must lie above 0.4 * 720 = 288.
    const Rect toast = boxOf("bg");
    EXPECT_NEAR(toast.center().x, 640, 2);
    EXPECT_LT(toast.bottom(), 0.4 * 720);

    // 0.5 s up, the time given, 0.3 s away.
    EXPECT_THAT(toastsOver(6000), ElementsAre("金币不足", "背包已满",
                                              "领悟技能:“<font color='#ffffcc'>旋风攻击 等级:2”</font>"));
    EXPECT_FALSE(UITip::instance->isShowing);

    UITip::instance->show("再来", 1000, 0, false);
    UITip::instance->show("再来", 1000, 0, false);
    std::vector<std::string> twice;
    for (int i = 0; i < 40; ++i) {
        // One toast takes 500 + 1000 + 300 = 1800 ms, or 18 samples, so i / 18 is 0 during the
        // first and 1 during the second. Ending on 1 shows that both equal toasts ran and that
        // nothing followed, since samples 36 to 39 would give 2.
        if (UITip::instance->isShowing && toastText() == "再来") twice.push_back(std::to_string(i / 18));
        advance(100);
    }
    EXPECT_EQ(twice.front(), "0");
    EXPECT_EQ(twice.back(), "1");
}

TEST_F(NoticesTest, AToastDuringAPauseShowsAndTheGameStaysPaused) {
    Util::pauseAll(true, "测试");
    Util::showTip("游戏暂停");
    advance(800);
    EXPECT_EQ(toastText(), "游戏暂停");
    EXPECT_TRUE(Util::isPauseing());
    // The 3800 ms in all outlast the toast, so its own clock has to run on while the game is
    // paused.
    advance(3000);
    EXPECT_EQ(toastText(), "");
    EXPECT_TRUE(Util::isPauseing());
}

// The rewards of a won fight are told one after another, and the player may leave the fight meanwhile.
TEST_F(NoticesTest, ASceneChangeHoldsTheToastsUntilTheNextStageHasStarted) {
    const auto switcher = ShowCurrScriptLogic::getInstance();
    Util::showTip("第一条");
    Util::showTip("第二条");
    advance(300);
    ASSERT_EQ(toastText(), "第一条");
    // The first toast has been up for only 300 ms. It leaves the screen but is not lost: after
    // EVENT_START it shows again, ahead of the two that waited.
    Util::turnStage();
    Util::showTip("第三条");
    advance(5000);
    EXPECT_EQ(toastText(), "");
    switcher->dispatchEventWith(ShowCurrScriptLogic::EVENT_START, false, "3");
    EXPECT_THAT(toastsOver(10'000), ElementsAre("第一条", "第二条", "第三条"));
    EXPECT_FALSE(UITip::instance->isShowing);

    // And so at every scene change.
    Util::showTip("第四条");
    advance(300);
    Util::turnStage();
    advance(3000);
    EXPECT_EQ(toastText(), "");
    switcher->dispatchEventWith(ShowCurrScriptLogic::EVENT_START, false, "1");
    EXPECT_THAT(toastsOver(4000), ElementsAre("第四条"));
}

// A player who bought a box opens the bag to see what it gave while the second thing's toast rests.
TEST_F(NoticesTest, AToastStaysAboveAScreenOpenedWhileItRestsButUnderAnAlert) {
    Util::showTip("购买了2个灯油");
    Util::showTip("购买了1个治疗药水");
    // A toast with the default time takes 2800 ms, so this is 700 ms into the second one, past its
    // 500 ms rise.
    advance(2800 + 700);
    ASSERT_EQ(toastText(), "购买了1个治疗药水");
    const auto root = Util::root();
    const auto toast = UITip::instance->shown();
    const auto bag = make<Sprite>();
    // addChild puts the bag on top of the toast, which has to climb back above it within the next
    // 200 ms.
    root->addChild(bag);
    advance(200);
    EXPECT_GT(root->getChildIndex(toast), root->getChildIndex(bag)) << "the bag covers the toast";

    ZAlert::show("是否要花费“10”钻石刷新货物？", ZAlert::OK | ZAlert::CANCEL);
    ASSERT_TRUE(advanceUntil([] { return ZAlert::getCurrObj().isPresent(); }, 1000));
    advance(200);
    EXPECT_GT(root->getChildIndex(ZAlert::instance), root->getChildIndex(toast));
}

TEST_F(NoticesTest, EachNamedRowOfANewMissionGetsABannerTheLastFirst) {
    // One middle row has noTip and the other has no name, so only the last and the first row get a
    // banner.
    const Value rows = json::parse(R"([
        {"name": "林中狼影", "comment": "去森林里打退三只野狼", "star": 2},
        {"name": "隐藏的", "noTip": 1},
        {},
        {"name": "归乡之路", "missionType": "3"}])");
    // The test never calls show, so the banner object must exist before the event to hear it.
    UIMissionTip::getInstance();
    MissionLogic::getInstance()->dispatchEventWith(MissionLogic::EVENT_ADD_MISSION, false, rows);
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        advance(100);
        const auto name = shown("name_txt").as<ZTextField>();
        if (!name || !name->parent()) continue;
        const std::string text = name->text();
        if (names.empty() || names.back() != text) names.push_back(text);
        if (text == "林中狼影" && i % 10 == 0) {
            const auto stars = shown("委托").as<ZClip>();
            EXPECT_TRUE(stars->visible());
            EXPECT_FALSE(stars->getChildByName("star1")->visible());
            EXPECT_TRUE(stars->getChildByName("star2")->visible());
        }
        if (text == "归乡之路" && i == 8) {
            keep("mission-banner");
            EXPECT_TRUE(shown("支线")->visible());
            EXPECT_GE(boxOf("bg").width, 1146 * 720.0 / 720 - 1);
            EXPECT_EQ(shown("任务达成"), nullptr);
        }
    }
    EXPECT_THAT(names, ElementsAre("归乡之路", "林中狼影"));
    EXPECT_FALSE(UIMissionTip::instance->isShowing);
}

TEST_F(NoticesTest, AMissionBannerHidesTheTrackerUnderIt) {
    UIMissionTip::getInstance()->show(
        Value::record({{"name", "蛛后之巢"}, {"comment", "下到幽洞深处，除掉蛛后。"}}));
    advance(1200);
    const auto bg = shown("bg");
    ASSERT_TRUE(bg);
    const Rect box = bg->getBounds(nullptr);
    const Rect whole = screen->stage()->area();
    // Painted over white, so that a ribbon that lets the ground through would come out lighter
    // than its own colour.
    const auto picture = paint(Util::root(), toInt(whole.width), toInt(whole.height), 0xFFFFFFFF);
    // Left of the kind's badge, on the ribbon itself: its own colour, nothing of a white page under it.
    const int x = toInt(box.x + box.width * 40 / 1146);
    const int y = toInt(box.y + box.height / 2);
    EXPECT_THAT(picture, hasPixel(x, y, 0xFF241B22, 4));
}

}  // namespace
}  // namespace quorin::test
