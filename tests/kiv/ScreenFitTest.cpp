#include "KivTest.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIShowMoney2.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"

namespace quorin::test {
namespace {

/// The HUDs on the desktop window, a wide phone and a pad.
class ScreenFitTest : public KivTest, public testing::WithParamInterface<Point> {
public:
    ScreenFitTest() : KivTest(GetParam().x, GetParam().y) {
        Util::uiType = "1";
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
        ShowStageLogic::getInstance()->stageObj = json::parse(R"({"sceneID": "无明之城", "uiType": "1"})");
        role->setValue(json::parse(R"({"gold": 1234567, "diamond": 88888})"));
    }
};

TEST_P(ScreenFitTest, TheTownHudsShowWholeAndApart) {
    UIRoleInfo3::getInstance()->show();
    advance(2000);
    savePng(screenshot(), fmt::format("hud-{}", GetParam().x));
    const Rect whole = screen->stage()->area();
    for (const std::string_view name :
         {"设置_btn_弹动", "money", "diamond", "背包_btn_弹动", "商城_btn_弹动", "head"}) {
        EXPECT_TRUE(whole.containsRect(boxOf(name))) << name;
    }
    // Big figures push the counters left, clear of the hero panel and of each other.
    EXPECT_LT(boxOf("diamond").right(), boxOf("money").left());
    EXPECT_GT(boxOf("diamond").left(), boxOf("hp").right());
    EXPECT_LT(boxOf("money").bottom(), boxOf("背包_btn_弹动").top());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         testing::Values(Point{1091, 639}, Point{2520, 1080}, Point{1024, 768}));

}  // namespace
}  // namespace quorin::test
