/*
 * Lays out alerts, the loading screen, titles and covers with the sample content and checks that
 * they fit the stage at several sizes. Each test shows a piece, waits for its motion to end, saves
 * a screenshot and then compares the bounds of named parts in stage coordinates. The checks are
 * relations such as containment and centring, because fixed positions would not hold on every
 * screen.
 */
#include "UITest.h"
#include "game/ui/DisplayLoading.h"
#include "support/Pixels.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Display.h"
#include "ui/StageFont.h"
#include "ui/TipDisplay.h"
#include "ui/ZAlert.h"
#include "ui/ZLoading.h"
#include "ui/ZMaskLoading.h"

namespace quorin::test {
namespace {

/// The kit with the game's own content, on several screens. Each test leaves pictures to be looked at.
class SampleLookTest : public UITest, public testing::WithParamInterface<Point> {
public:
    SampleLookTest() : UITest(GetParam().x, GetParam().y) {
        useSampleContent();
        screen->stage()->setColor(0x6F7F8F);
    }

    // The stage width is part of the file name, so the sizes do not overwrite each other's
    // pictures. A further size needs a width of its own.
    static void keep(std::string_view name) {
        savePng(screenshot(), fmt::format("{}-{}", name, GetParam().x));
    }
    // The name must be on the stage when this is called, since the result of the search is used
    // directly.
    Rect boxOf(std::string_view name) const {
        return Util::findDisplayByName(screen->stage(), name)->getBounds(nullptr);
    }
    const Rect& whole() const { return screen->stage()->area(); }
};

TEST_P(SampleLookTest, TheAlertHoldsAShortTextAndALongOne) {
    std::string longText;
    for (int i = 0; i < 7; ++i)
        longText += "余烬未冷，<font color='#f2c14e'>旅人</font>请在天黑之前回到灰谷镇。";

    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"short", "确定离开吗？"}, {"long", longText}}) {
        // The short text gets one button and the long one gets all three, so both the smallest and
        // the fullest alert are measured.
        const int type = name == "short" ? ZAlert::OK : ZAlert::OK | ZAlert::CANCEL | ZAlert::CLOSE;
        ZAlert::show(
            text, type, [&](int flag) { heard.push_back(std::to_string(flag)); }, nullptr, "提示");
        advance(1500);
        keep("alert-" + name);
        EXPECT_TRUE(boxOf("bg2").containsRect(boxOf("cont_txt")));
        EXPECT_TRUE(boxOf("bg").containsRect(boxOf("ok_btn_弹动")));
        EXPECT_LT(boxOf("bg2").bottom(), boxOf("ok_btn_弹动").top());
        EXPECT_TRUE(whole().containsRect(boxOf("bg")));
    }
    // The tap falls on the alert shown last. A single "2" shows that the first alert did not
    // report a flag as well.
    Input::tap(boxOf("ok_btn_弹动").center());
    EXPECT_THAT(heard, ElementsAre("2"));
}

TEST_P(SampleLookTest, TheLoadingScreenCoversTheStage) {
    ZLoading::getInstance()->show();
    ZLoading::instance->progress(0.6);
    advance(1500);
    keep("loading");
    EXPECT_THAT(boxOf("bg"), isNear(whole(), 0.01));
    EXPECT_NEAR(boxOf("progress").width, boxOf("进度条底").width * 0.6, 0.01);
}

TEST_P(SampleLookTest, TitlesAndSpinnersStandInTheMiddle) {
    StageFont::getInstance()->show("灰烬林道", "The Ashen Trail");
    TipDisplay::getInstance()->show(Value::record({{"cont", "很久以前，山谷里还没有灰。"}}));
    const auto box = root->addNew<DisplayLoading>();
    advance(1000);
    keep("title");
    EXPECT_NEAR(boxOf("cn").center().x, whole().center().x, 3);
    // No size was set on this box, so its spinner is centred in a default area of 100 by 100.
    EXPECT_THAT(box->localBounds().center(), isNear(Point{50, 50}, 1));

    ZMaskLoading::getInstance()->show({}, "正在连接服务器…");
    advance(2500);
    keep("cover");
    EXPECT_NEAR(boxOf("tip_txt").center().x, whole().center().x, 3);
}

// Width and height of each stage: about 1.7 to 1, a very wide 2.3 to 1, and 4 to 3.
INSTANTIATE_TEST_SUITE_P(Screens, SampleLookTest,
                         testing::Values(Point{1091, 639}, Point{2520, 1080}, Point{1024, 768}));

}  // namespace
}  // namespace quorin::test
