#include "kiv/UIRoleInfo3.h"

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "kiv/UIUtil.h"
#include "kiv/component/IcoButton.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"

namespace quorin::test {
namespace {

class MapHudTest : public KivTest {
public:
    MapHudTest() {
        startPlugin();
        Util::uiType = "1";
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
        ShowStageLogic::getInstance()->stageObj =
            json::parse(R"({"sceneID": "无明之城", "uiType": "1", "icoArr": ["灰谷", "锁着", "副本"]})");
    }

    Ref<UIRoleInfo3> openHud() {
        const auto hud = UIRoleInfo3::getInstance();
        hud->show();
        advance(1500);
        return hud;
    }
    bool isStripShown() const { return shown("icos")->visible() && shown("设置_btn_弹动")->visible(); }
};

TEST_F(MapHudTest, TheTownHudLaysOutItsCountersAndTheStagesIcons) {
    openHud();
    keep("map-hud-town");
    EXPECT_EQ(findChild<ZTextField>(shown("money"), "m3_txt")->text(), "345");
    EXPECT_LT(boxOf("money").right(), boxOf("设置_btn_弹动").left());
    EXPECT_LT(boxOf("diamond").right(), boxOf("money").left());

    std::vector<Ref<IcoButton>> icons;
    for (const auto& child : shown("icos").as<Sprite>()->children())
        if (const auto icon = child.as<IcoButton>()) icons.push_back(icon);
    ASSERT_EQ(icons.size(), 2);
    const Rect bag = boxOf("背包_btn_弹动");
    EXPECT_EQ(icons[0]->o["name"], "灰谷");
    EXPECT_NEAR(icons[0]->getBounds(nullptr).center().x, bag.center().x, 1);
    EXPECT_GT(icons[0]->getBounds(nullptr).top(), bag.bottom());
    EXPECT_LT(icons[1]->getBounds(nullptr).right(), icons[0]->getBounds(nullptr).left());
    EXPECT_TRUE(shown("ui")->visible());
    EXPECT_FALSE(shown("进入_btn")->visible());
}

TEST_F(MapHudTest, TheHudComesBackOnlyWhenItsLastOwnerLeaves) {
    const auto hud = openHud();
    const Value shop = Value::record(), mail = Value::record(), popup = Value::record();
    hud->showBag(shop);
    hud->showBag(mail);
    advance(1100);
    EXPECT_FALSE(isStripShown());
    EXPECT_EQ(hud->tmpMoneyX, -100);

    hud->hiddenBag(shop);
    hud->uiShowTop(true, popup);
    hud->uiShowTop(false, popup);
    EXPECT_FALSE(isStripShown());
    hud->hiddenBag(mail);
    advance(600);
    EXPECT_TRUE(isStripShown());
    EXPECT_EQ(hud->tmpMoneyX, 0);
}

TEST_F(MapHudTest, BuyingWithTheShopStillShutOnlyTellsWhy) {
    provideTable("maptubiao", json::parse(R"({"商城": [{"id": "商城", "con": "等级:999"}]})"));
    std::vector<std::string> asked;
    Util::pluginObj.set("uiShowBuyNew", Function([&](const Value& name) { asked.push_back(name.str()); }));
    openHud();
    EXPECT_FALSE(shown("商城_btn_弹动")->visible());
    Input::tap(Point{boxOf("money").right() - 8, boxOf("money").top() + 20});
    advance(800);
    EXPECT_THAT(asked, IsEmpty());
    EXPECT_TRUE(logged("过完新手引导才可以开启") || shown("bg") != nullptr);
}

TEST_F(MapHudTest, TheDispatchBadgeAsksAfterADayOfGameClock) {
    const auto hud = openHud();
    const double now = ZSetTimeout::getNow();
    const auto badge = findChild(shown("派遣_btn_弹动"), "新");
    for (const auto& [ago, isNew] : {std::pair{86'400'000.0, false}, {86'400'001.0, true}}) {
        SaveLogic::getInstance()->saveObjectToLocal("派遣打开时间", now - ago);
        hud->flushPQNew();
        EXPECT_EQ(badge->visible(), isNew) << ago;
    }
    SaveLogic::getInstance()->saveObjectToLocal("派遣打开时间", now);
    SaveLogic::getInstance()->saveToSql("paiqianObj", json::parse(R"({"灰谷": {"timeout": 1}})"), false);
    hud->flushPQNew();
    EXPECT_TRUE(badge->visible());
}

}  // namespace
}  // namespace quorin::test
