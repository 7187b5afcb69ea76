/*
 * Drives the UI plugin by its published keys, its debug command, the stage state changes and the
 * question asked before a stage switch. Tests that need the keys call startPlugin() first, act
 * through UIPlugin or Util, let time pass with advance(), and then read the static instances of
 * the screens. The switch tests go through standInFinishedFightTown(), which puts a stage record
 * in ShowStageLogic, a hero in role and a star record in SaveLogic. Those three are shared state,
 * so each later change to one of them alters the next answer.
 */
#include "kiv/UIPlugin.h"

#include "KivTest.h"
#include "game/actor/ZGameSprite.h"
#include "game/debug/DebugUDP.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIShowStageSelect.h"
#include "kiv/UIUtil.h"
#include "logic/stage/ShowStageLogic.h"
#include "support/engine/Actors.h"
#include "tooles/store/SaveLogic.h"
#include "ui/ZAlert.h"

namespace quorin::test {
namespace {

class UIPluginTest : public KivTest {
public:
    /// A town stage record, by its own row a fight scene, with the hero under control.
    void standInFinishedFightTown(bool isFinished = true) {
        // The two types differ on purpose: the stage record itself says "1", a town, while the
        // scene row inside it says "4", a fight. The question about a switch reads both.
        ShowStageLogic::getInstance()->stageObj =
            json::parse(R"({"sceneID": "灰谷战场", "uiType": "1", "sceneObj": {"uiType": "4"}})");
        const auto hero = make<ZGameSprite>(Value(actorLibrary()));
        hero->isContralStart = true;
        role->setUser(hero);
        // The key is "ff_" followed by the sceneID above, so the two must change together. Without
        // this record the fight counts as unfinished.
        if (isFinished)
            SaveLogic::getInstance()->saveToSql("ff_灰谷战场", Value::record({{"star", 3}}), false);
    }
    // True holds the switch back and false lets it go on. No event is needed for the answer, hence
    // the null.
    static bool veto(const Value& warID) { return UIPlugin::turnStageCheckHandle(nullptr, warID); }
};

TEST_F(UIPluginTest, PublishesItsKeysAndNotesTheControlSettingsOnce) {
    startPlugin();
    for (const Key key : {"起名",           "uiShowMoney",  "uiShowRoleInfoContent",
                          "uiShowBuy",      "uiShowBuyNew", "开宝箱",
                          "uiShowMission",  "书信",         "铸造2",
                          "招募伙伴",       "英雄召唤台",   "竞技场排行榜",
                          "道具获取提示",   "契约之书",     "方向键选择",
                          "checkMail",      "死亡变强引导", "getBuyContent",
                          "getBuyLabelObj", "buyRet",       "newUIBag",
                          "showUISetup",    "showUICatch",  "removeUICatch",
                          "showRoleInfo",   "showZhanting", "showStageSelect",
                          "mailUpdate",     "新手礼包",     "uiShowProp",
                          "showSelfUI",     "卖出",         "getBagDisplay",
                          "showBag",        "uiTip",        "uiTips",
                          "showPropTip"}) {
        EXPECT_TRUE(Util::plugin(key)) << key.view();
    }
    // Both keys must lead to one and the same function, not to two that behave alike.
    EXPECT_EQ(Util::plugin("uiShowBuy"), Util::plugin("uiShowBuyNew"));
    EXPECT_FALSE(Util::plugin("disposeUI"));
    EXPECT_TRUE(Util::doc["uiShowMission"].str().starts_with("显示任务界面<br>参数"));
    EXPECT_EQ(SaveLogic::getInstance()->getObject("uiSetup"), 1);
}

TEST_F(UIPluginTest, TheShopCommandTakesTheFirstTwoWords) {
    startPlugin();
    Value asked;
    // The key is replaced after the plugin has started, so the command has to look the function up
    // when it runs. Had it kept the one from startup, asked would stay empty.
    Util::pluginObj.set("uiShowBuy", Function([&](const Value& name, const Value& lib) {
                            asked = Value::list({name, lib});
                        }));
    // The command name is all lower case, unlike the plugin key. Its text is split at the spaces
    // and the third word is dropped.
    DebugUDP::getInstance()->commends["uishowbuy"]["fun"]("商城道具 商城界面2 多余");
    EXPECT_EQ(json::stringify(asked), R"(["商城道具","商城界面2"])");
    // With one word the second argument is still passed, as an empty value that prints as null.
    DebugUDP::getInstance()->commends["uishowbuy"]["fun"]("商城金币");
    EXPECT_EQ(json::stringify(asked), R"(["商城金币",null])");
}

TEST_F(UIPluginTest, TheMapHudOpensInTownAndOnTheMapAndGoesForAFight) {
    startPlugin();
    ShowStageLogic::getInstance()->stageObj = json::parse(R"({"sceneID": "无明之城", "uiType": "1"})");
    // The stage record is already a town, so it is this state alone that must keep the HUD from
    // being built.
    UIPlugin::uiStateModify("2_小屋");
    advance(100);
    EXPECT_EQ(UIRoleInfo3::instance, nullptr);

    UIPlugin::uiStateModify("1");
    advance(1500);
    ASSERT_NE(UIRoleInfo3::instance, nullptr);
    EXPECT_NE(shown("背包_btn_弹动"), nullptr);
    EXPECT_NE(UIRoleInfo::instance, nullptr);

    // A null state fades the HUD to alpha 0 but keeps the object. The fight state "4" below then
    // removes it within the call, with no time passing, while UIRoleInfo outlives both and
    // "dispose" as well.
    UIPlugin::uiStateModify(nullptr);
    advance(500);
    EXPECT_EQ(UIRoleInfo3::instance->alpha(), 0);
    UIPlugin::uiStateModify("4");
    EXPECT_EQ(UIRoleInfo3::instance, nullptr);
    EXPECT_FALSE(UIRoleInfo::instance->isDisposed());
    UIPlugin::uiStateModify("dispose");
    EXPECT_FALSE(UIRoleInfo::instance->isDisposed());
}

TEST_F(UIPluginTest, TheBagButtonGoesToTheLastCallerThatWaited) {
    startPlugin();
    std::vector<std::string> got;
    // There is one waiting place. The second call takes it over, so "first" is never added to the
    // list.
    UIPlugin::getBagDisplay(Function([&](const Value&) { got.push_back("first"); }));
    UIPlugin::getBagDisplay(Function([&](const Ref<DisplayObject>& bag) { got.push_back(bag->name); }));
    ShowStageLogic::getInstance()->stageObj = json::parse(R"({"sceneID": "无明之城", "uiType": "1"})");
    UIRoleInfo3::getInstance()->show();
    advance(1000);
    EXPECT_THAT(got, ElementsAre("背包_btn_弹动"));
    // The button exists by now, so the callback runs inside the call and no time has to pass.
    UIPlugin::getBagDisplay(Function([&](const Value&) { got.push_back("at once"); }));
    EXPECT_THAT(got, ElementsAre("背包_btn_弹动", "at once"));
}

TEST_F(UIPluginTest, TheStageSelectScreenHoldsEverySwitch) {
    standInFinishedFightTown();
    // Answered first without the screen: the same switch passes, which leaves isShowing as the
    // only cause of the veto below.
    EXPECT_FALSE(veto("无明之城"));
    UIShowStageSelect::getInstance()->isShowing = true;
    EXPECT_TRUE(veto("无明之城"));
}

TEST_F(UIPluginTest, FromAFinishedFightShownAsATownAFightGoesThroughTheStageSelect) {
    startPlugin();
    allowErrors("不存在");
    // The type of the destination comes from this table, looked up by the warID. Type "1" passes,
    // type "4" is a fight and is held.
    provideTable("ditupeizhibiao",
                 json::parse(R"({"灰谷战场_2": {"uiType": "4"}, "无明之城": {"uiType": "1"}})"));
    standInFinishedFightTown();
    EXPECT_FALSE(veto("无明之城"));
    EXPECT_TRUE(veto("灰谷战场_2"));
    // The veto also opens the select screen, so the player is not left with a switch that does
    // nothing.
    EXPECT_NE(UIShowStageSelect::instance, nullptr);
}

TEST_F(UIPluginTest, TheVetoLeavesSwitchesAloneOutsideAFinishedFightTownUnderControl) {
    // Each step here takes away a single condition. First the fight has no star record.
    standInFinishedFightTown(false);
    EXPECT_FALSE(veto("灰谷战场_2"));

    standInFinishedFightTown();
    role->user()->isContralStart = false;
    EXPECT_FALSE(veto("灰谷战场_2"));

    // Control is given back so that only the type of the stage record, now a fight itself, can
    // explain the answer.
    ShowStageLogic::instance->stageObj.set("uiType", "4");
    role->user()->isContralStart = true;
    EXPECT_FALSE(veto("灰谷战场_2"));

    // Without its scene row the question fails, and the engine lets the switch through.
    ShowStageLogic::instance->stageObj = json::parse(R"({"sceneID": "灰谷战场", "uiType": "1"})");
    EXPECT_ANY_THROW(veto("灰谷战场_2"));
}

TEST_F(UIPluginTest, OnlyAForcedMailWithoutTitleWhoseConditionHoldsPopsUp) {
    startPlugin();
    // The first three mails each miss on one point: a title, no forced popup, a level condition of
    // 999 that does not hold. Only the text of the fourth may reach the alert.
    writeAppFile("/res/demovmserver/youjian.jobj", R"({"Sheet1": {
        "1": [{"params": "强制弹出", "title": "公告", "description": "有标题"}],
        "2": [{"params": "普通", "description": "不强制"}],
        "3": [{"params": "强制弹出", "con": "等级:999", "description": "不合条件"}],
        "4": [{"params": "强制弹出", "description": "请更新到新版本"}]}})");
    EXPECT_TRUE(UIPlugin::checkMail());
    advance(1000);
    EXPECT_EQ(ZAlert::getCurrObj()["cont"], "请更新到新版本");
    EXPECT_EQ(ZAlert::getCurrObj()["type"], ZAlert::OK);
}

TEST_F(UIPluginTest, AMissingMailTableAnswersFalse) {
    startPlugin();
    EXPECT_FALSE(UIPlugin::checkMail());
    allowErrors("youjian");
}

TEST_F(UIPluginTest, AGiftPackOfUnknownItemsOpensNothing) {
    startPlugin();
    allowErrors("不存在");
    int opened = 0;
    Util::pluginObj.set("uiShowProp", Function([&] { ++opened; }));
    // The id lists two items parted by "|", and neither is known. The counter shows that the popup
    // is not even opened with an empty list.
    UIPlugin::xinshouLibao(json::parse(R"({"id": "没有这件|也没有"})"), nullptr);
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace quorin::test
