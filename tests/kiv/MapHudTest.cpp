/*
 * Drives the HUD singleton through its public calls, dispatched clicks and real taps, then reads
 * what the named display objects show. The fixtures write the stage record, the tables and the
 * role before a test opens the HUD, because its icons, counters and badges are built from them.
 * Three layers of fixture share this path: a town, a world map with one enterable area, and a town
 * with a mission table. Much of the behaviour is spread over time, so tests advance the game clock
 * between an action and its check, and the amounts bracket a slide, a fade or a delay.
 */
#include "kiv/UIRoleInfo3.h"

#include "KivTest.h"
#include "game/talk/Skip.h"
#include "game/text/ZTextField.h"
#include "kiv/UISetup.h"
#include "kiv/UIUtil.h"
#include "kiv/component/IcoButton.h"
#include "kiv/mission/UIShowMission.h"
#include "logic/mission/MissionLogic.h"
#include "logic/rules/StageHooks.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "logic/story/StoryLogic.h"
#include "movie/ZGameClip.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Pause.h"

namespace quorin::test {
namespace {

// The town stage, with the HUD not yet opened. Tests open it themselves, so that they can change
// the role, a table or the HUD's mode first.
class MapHudTest : public KivTest {
public:
    // The stage record has to stand before the HUD is shown. A derived fixture may still replace
    // it in its own constructor, which runs after this one and before the test body.
    MapHudTest() {
        startPlugin();
        Util::uiType = "1";
        ShowCurrScriptLogic::getInstance()->isEffectFin = true;
        ShowStageLogic::getInstance()->stageObj =
            json::parse(R"({"sceneID": "无明之城", "uiType": "1", "icoArr": ["灰谷", "锁着", "副本"]})");
    }

    // Waits 1500 ms so that the layout has loaded and the opening has played out. Tests that care
    // about the time before that call show themselves.
    Ref<UIRoleInfo3> openHud() {
        const auto hud = UIRoleInfo3::getInstance();
        hud->show();
        advance(1500);
        return hud;
    }
    // Reads the visible flags of the icon strip and the settings button, not the alpha of the HUD
    // around them, so it can be true while the whole HUD is faded out.
    bool isStripShown() const { return shown("icos")->visible() && shown("设置_btn_弹动")->visible(); }
};

TEST_F(MapHudTest, TheTownHudLaysOutItsCountersAndTheStagesIcons) {
    openHud();
    keep("map-hud-town");
    EXPECT_EQ(findChild<ZTextField>(shown("money"), "m3_txt")->text(), "345");
    EXPECT_LT(boxOf("money").right(), boxOf("设置_btn_弹动").left());
    EXPECT_LT(boxOf("diamond").right(), boxOf("money").left());

    std::vector<Ref<IcoButton>> icons;
    // The strip may hold children of other kinds; the cast gives null for those and they are left
    // out of the count.
    for (const auto& child : shown("icos").as<Sprite>()->children())
        if (const auto icon = child.as<IcoButton>()) icons.push_back(icon);
    // The stage names three icons, but 锁着 has the condition 等级:999, which fails, so it takes no
    // place in the row.
    ASSERT_EQ(icons.size(), 2);
    const Rect bag = boxOf("背包_btn_弹动");
    // The row starts under the bag button, centred on it to within a pixel, and grows to the left.
    EXPECT_EQ(icons[0]->o["name"], "灰谷");
    EXPECT_NEAR(icons[0]->getBounds(nullptr).center().x, bag.center().x, 1);
    EXPECT_GT(icons[0]->getBounds(nullptr).top(), bag.bottom());
    EXPECT_LT(icons[1]->getBounds(nullptr).right(), icons[0]->getBounds(nullptr).left());
    EXPECT_TRUE(shown("ui")->visible());
    EXPECT_FALSE(shown("进入_btn")->visible());
}

TEST_F(MapHudTest, ANewHudShowsTheBalanceAtOnceAndRollsOnlyWhatChanges) {
    // Changed before the HUD exists: 12 + 50 makes 62, the figure the diamond counter must start
    // with.
    role->modifyDiamond(50, false);
    const auto hud = UIRoleInfo3::getInstance();
    hud->show();
    // Frame by frame, as a scene's loading may hold the game at any of them.
    std::vector<int64_t> golds;
    std::vector<int64_t> diamonds;
    const auto note = [&] {
        // Until the layout is built there are no counters to read, so those frames are skipped.
        if (!shown("money") || !shown("diamond")) return;
        golds.push_back(findChild<ZTextField>(shown("money"), "m3_txt")->animationNum());
        diamonds.push_back(findChild<ZTextField>(shown("diamond"), "num_txt")->animationNum());
    };
    // 90 frames of 17 ms cover 1530 ms, about as long as openHud waits.
    for (int frame = 0; frame < 90; ++frame) {
        advance(17);
        note();
    }
    // Without a single sample the loops below would pass without checking anything.
    ASSERT_FALSE(golds.empty());
    // Zero is what a counter holds before it is given the balance. A value in between, such as
    // 200, would mean that it rolled up from zero.
    for (const int64_t gold : golds) EXPECT_TRUE(gold == 0 || gold == 345) << gold << " gold was never held";
    for (const int64_t diamond : diamonds)
        EXPECT_TRUE(diamond == 0 || diamond == 62) << diamond << " diamonds were never held";
    EXPECT_EQ(findChild<ZTextField>(shown("money"), "m3_txt")->text(), "345");

    // A change still counts up to the new figure.
    role->modifyGold(100, false);
    // 40 ms is long enough for the roll to start and too short for it to end, so the number must
    // lie strictly between 345 and 445.
    advance(40);
    const auto gold = findChild<ZTextField>(shown("money"), "m3_txt");
    EXPECT_GT(gold->animationNum(), 345);
    EXPECT_LT(gold->animationNum(), 445);
    advance(1000);
    EXPECT_EQ(gold->animationNum(), 445);
}

TEST_F(MapHudTest, AHudWhoseLayoutIsMissingStaysAwayAndSaysNothingOfItsOwn) {
    // The unreadable layout must be in place before the HUD asks for it, so it is written ahead of
    // openHud.
    writeCacheFile("/res/ui/UIRoleInfo3.zmc", "rubbish");
    const auto hud = openHud();
    EXPECT_TRUE(takeError("UIRoleInfo3.zmc")) << "the reader names the file";
    EXPECT_FALSE(hud->stage());
}

TEST_F(MapHudTest, AMapIconLeadsToItsWarOrTheStageSelectButNotDuringAStory) {
    openHud();
    std::vector<std::string> asked;
    // Returning true holds the change of stage off, so the HUD stays up for the clicks that follow
    // and the war's name is merely noted.
    GameUtil::addTurnStageCheckListener([&](const Value&, const Value& warID) {
        asked.push_back(warID.str());
        return true;
    });
    Util::pluginObj.set("showStageSelect", Function([&] { asked.push_back("stage select"); }));
    // The event goes straight to the button, whatever its place on the screen and whatever may lie
    // over it.
    const auto click = [&](std::string_view icon) {
        shown(std::string(icon) + "_btn_弹动")->dispatchEventWith("EVENT_CLICK");
    };

    click("灰谷");
    click("副本");
    const Value story = Value::record();
    // From here on a story is running. The next two clicks must add nothing, which the exact list
    // at the end proves: four clicks, two entries.
    StoryLogic::getInstance()->addHold(story);
    click("灰谷");
    click("副本");
    EXPECT_THAT(asked, ElementsAre("灰谷战场", "stage select"));
}

TEST_F(MapHudTest, TheHudComesBackOnlyWhenItsLastOwnerLeaves) {
    const auto hud = openHud();
    // Three empty records serve as owners. They are told apart by identity, not by content;
    // otherwise the shop's release would also release the mail.
    const Value shop = Value::record(), mail = Value::record(), popup = Value::record();
    hud->showBag(shop);
    hud->showBag(mail);
    advance(1100);
    EXPECT_FALSE(isStripShown());
    EXPECT_EQ(hud->tmpMoneyX, -100);

    // The mail still holds bag mode here. Neither the shop's release nor a popup that comes and
    // goes in between may end it.
    hud->hiddenBag(shop);
    hud->uiShowTop(true, popup);
    hud->uiShowTop(false, popup);
    EXPECT_FALSE(isStripShown());
    hud->hiddenBag(mail);
    advance(600);
    EXPECT_TRUE(isStripShown());
    EXPECT_EQ(hud->tmpMoneyX, 0);
}

TEST_F(MapHudTest, AnOwnerThatCameBeforeTheLayoutKeepsItsModeOnceBuilt) {
    // The death advice in a scene just entered: the HUD is asked for its bag mode while it still loads.
    const auto hud = UIRoleInfo3::getInstance();
    const Value advice = Value::record();
    hud->showBag(advice);
    hud->show();
    advance(1500);
    EXPECT_FALSE(isStripShown());
    EXPECT_FALSE(shown("ui")->visible());
    EXPECT_EQ(hud->tmpMoneyX, -100);

    // An owner that came before the layout is released like any later one, and the strip returns.
    hud->hiddenBag(advice);
    advance(600);
    EXPECT_TRUE(isStripShown());
}

TEST_F(MapHudTest, TheCountersSlideAsideAlsoForAScreenThatPausesTheGame) {
    const auto hud = openHud();
    const Value shop = Value::record();
    // A screen takes bag mode while it builds, and pauses the game right after.
    hud->showBag(shop);
    // Both slides, out to -100 and back to 0, have to finish while this pause is held. It is
    // lifted last, with the owner that took it.
    Util::pauseAll(true, shop);
    advance(1100);
    EXPECT_EQ(hud->tmpMoneyX, -100);
    hud->hiddenBag(shop);
    advance(600);
    EXPECT_EQ(hud->tmpMoneyX, 0);
    Util::pauseAll(false, shop);
}

TEST_F(MapHudTest, APanelOverAStoryBringsTheCountersBackAndTakesThemAway) {
    const auto hud = openHud();
    UIUtil::hiddenAllUI();
    advance(500);
    const Value handbook = Value::record();
    hud->uiShowTop(true, handbook);
    advance(500);
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_FALSE(isStripShown());
    // The HUD becomes the last child of the root and is thus drawn over the panel that asked for
    // it.
    EXPECT_EQ(Util::root()->getChildIndex(hud), Util::root()->numChildren() - 1);
    hud->uiShowTop(false, handbook);
    advance(500);
    // The HUD as a whole goes back to transparent because the story still hides every UI. The
    // strip inside it is set visible again, ready for the moment the HUD returns.
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_TRUE(isStripShown());
}

// The altar, opened from the white mage's talk, which hides every UI, shows the diamonds its scrolls cost.
TEST_F(MapHudTest, AScreenOverATalkShowsTheCountersInBagModeAndTakesThemAway) {
    const auto hud = openHud();
    UIUtil::hiddenAllUI();
    advance(500);
    ASSERT_EQ(hud->alpha(), 0);
    const Value altar = Value::record();
    // showBag alone has to lift the HUD out of hiding here; nobody calls uiShowTop or showAllUI.
    hud->showBag(altar);
    advance(500);
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_FALSE(isStripShown());
    hud->hiddenBag(altar);
    advance(500);
    EXPECT_EQ(hud->alpha(), 0);
}

// A story's skip stands where the settings gear comes back once the story ends: a tap a moment after it went
// was meant for it, and opens no settings.
TEST_F(MapHudTest, ATapMeantForTheSkipButtonThatJustWentOpensNoSettings) {
    openHud();
    const auto skip = Skip::getInstance();
    skip->show(Function([] {}));
    advance(1100);
    skip->hidden();
    // The first tap comes 300 ms after the skip went and must be ignored. The second comes after
    // 300 + 50 + 1300 = 1650 ms and must work, so the delay has to end between the two.
    advance(300);
    Input::tap(boxOf("设置_btn_弹动").center());
    advance(50);
    EXPECT_FALSE(UISetup::instance);
    advance(1300);
    Input::tap(boxOf("设置_btn_弹动").center());
    advance(50);
    EXPECT_TRUE(UISetup::instance);
}

TEST_F(MapHudTest, BuyingWithTheShopStillShutOnlyTellsWhy) {
    // Replaces the fixture's icon table, in which the shop has no condition. It has to happen
    // before the HUD is built.
    provideTable("maptubiao", json::parse(R"({"商城": [{"id": "商城", "con": "等级:999"}]})"));
    std::vector<std::string> asked;
    Util::pluginObj.set("uiShowBuyNew", Function([&](const Value& name) { asked.push_back(name.str()); }));
    // Both hooks write to one list, and the prefix tells them apart. The expected single entry
    // therefore also proves that uiShowBuyNew was not called.
    Util::pluginObj.set("uiTip", Function([&](const Value& tip) { asked.push_back("tip " + tip.str()); }));
    openHud();
    EXPECT_FALSE(shown("商城_btn_弹动")->visible());
    // Hits the money counter 8 pixels inside its right edge and 20 below its top.
    Input::tap(Point{boxOf("money").right() - 8, boxOf("money").top() + 20});
    EXPECT_THAT(asked, ElementsAre("tip 过完新手引导才可以开启"));
}

TEST_F(MapHudTest, TheDispatchBadgeAsksAfterADayOfGameClock) {
    const auto hud = openHud();
    const double now = ZSetTimeout::getNow();
    const auto badge = findChild(shown("派遣_btn_弹动"), "新");
    // The limit is exclusive: an age of exactly 86,400,000 ms asks for nothing, and one
    // millisecond more lights the badge. The time is read once and nothing advances in between, so
    // the ages are exact.
    for (const auto& [ago, isNew] : {std::pair{86'400'000.0, false}, {86'400'001.0, true}}) {
        SaveLogic::getInstance()->saveObjectToLocal("派遣打开时间", now - ago);
        hud->flushPQNew();
        EXPECT_EQ(badge->visible(), isNew) << ago;
    }
    // With the opening time set to now, the day rule is silent, and the badge can come only from
    // the saved dispatch record.
    SaveLogic::getInstance()->saveObjectToLocal("派遣打开时间", now);
    SaveLogic::getInstance()->saveToSql("paiqianObj", json::parse(R"({"灰谷": {"timeout": 1}})"), false);
    hud->flushPQNew();
    EXPECT_TRUE(badge->visible());
}

TEST_F(MapHudTest, TheContractBookAsksToBeOpenedForARecruitOrAStarWithinReach) {
    // Fills in 10, 20, 30, 40 and 50 for the five star levels. The limits tried below are 10 for a
    // soul not yet shown and 30 at star 1, which equals 10 + 20.
    for (int star = 1; star <= 5; ++star) Util::staticObj.set(Key("星级" + std::to_string(star)), 10 * star);
    openHud();
    const auto badge = findChild(shown("契约之书_btn_弹动"), "新");
    // Ten stones recruit; a recruited partner with ten more reaches its second star.
    const std::pair<std::string_view, bool> cases[] = {
        {R"({"id": "b_lanternghost", "num": 9})", false},
        {R"({"id": "b_lanternghost", "num": 10})", true},
        {R"({"id": "b_lanternghost", "num": 29, "isShow": true, "star": 1})", false},
        {R"({"id": "b_lanternghost", "num": 30, "isShow": true, "star": 1})", true},
        {R"({"id": "b_lanternghost", "num": 30, "isShow": true, "star": 2})", false},
    };
    for (const auto& [soul, isNew] : cases) {
        role->soulObj = Value::record({{"soulArr", Value::list({json::parse(soul)})}});
        // The souls are replaced by plain assignment, so the event is sent by hand to make the HUD
        // work its badge out again.
        role->dispatchEventWith(RoleInfo::EVENT_SOUL_MODIFY);
        EXPECT_EQ(badge->visible(), isNew) << soul;
    }
}

}  // namespace
}  // namespace quorin::test

namespace quorin::test {
namespace {

/// The world map with one scene area, under the player's icon.
class WorldMapHudTest : public MapHudTest {
public:
    // Replaces the town's stage record and builds the map clip by hand. The icon at 150, 150 lies
    // in the scene area, which spans 100 to 300 both ways, as well as in the road area around it.
    WorldMapHudTest() {
        ShowStageLogic::instance->stageObj = json::parse(R"({"sceneID": "大地图", "uiType": "3"})");
        map->zm = make<ZClip>(Value(ClipLibrary("map").clip(
            "root", ClipRecord().layer({keyframe("")}).at("areaObject", 0, json::parse(R"([
                {"id": "路_1", "x": 0, "y": 0, "w": 1000, "h": 1000},
                {"id": "场景_灰谷战场", "x": 100, "y": 100, "w": 200, "h": 200}])")))));
        map->userIco = make<MapIco>();
        map->userIco->setPosition(150, 150);
    }
    // Gives the scene table a single row, keyed by the area's id without its 场景_ prefix. Call it
    // before openHud.
    void sceneRow(std::string_view row) {
        provideTable("ditupeizhibiao", json::parse(fmt::format(R"({{"灰谷战场": {}}})", row)));
    }
    std::string tipText(std::string_view name) const {
        return findChild<ZTextField>(shown("进入_btn"), std::string("tip/") + std::string(name))->text();
    }

    // Initialised before the constructor body, which already uses it, although it is declared
    // last.
    const Ref<ShowMapLogic> map = ShowMapLogic::getInstance();
};

TEST_F(WorldMapHudTest, AnAreaThatMayNotBeEnteredSaysSoAndStaysShut) {
    sceneRow(R"({"name": "灰谷战场", "content": "灰烬下的旧战场", "enterCon": "等级:999"})");
    openHud();
    keep("map-hud-locked");
    EXPECT_EQ(shown("进入_btn")->alpha(), 1);
    EXPECT_TRUE(shown("禁止进入")->visible());
    EXPECT_FALSE(findChild(shown("进入_btn"), "进入")->visible());
    EXPECT_EQ(tipText("name_txt"), "灰谷战场");
    EXPECT_EQ(tipText("cont_txt"), "灰烬下的旧战场<br/><font color='#ff0000'>该区域目前还不能进入</font>");
    EXPECT_EQ(shown("回城_btn")->alpha(), 0);
    // The click is sent although the button shows the area as shut, so the condition must be
    // checked again on the click and not merely drawn.
    shown("进入_btn")->dispatchEventWith("EVENT_CLICK");
    EXPECT_FALSE(map->isIn);
}

TEST_F(WorldMapHudTest, EnteringAnOpenAreaLeavesTheMapForItsScene) {
    sceneRow(R"({"sceneid": "灰谷战场"})");
    openHud();
    // The row has neither name nor content, so the tip falls back to the area's name and a stock
    // sentence.
    EXPECT_EQ(tipText("name_txt"), "灰谷战场");
    EXPECT_EQ(tipText("cont_txt"), "没有什么好说的-___-!");
    // One entry is put in beforehand so that the emptying on entry can be seen.
    SaveLogic::getInstance()->saveObject("mapDie", Value::record({{"狼群", 1}}));
    // The switch is asked for and held off here, so that the map stays to be walked on.
    Value asked;
    GameUtil::addTurnStageCheckListener([&](const Value& sceneID, const Value&) {
        asked = sceneID;
        return true;
    });
    shown("进入_btn")->dispatchEventWith("EVENT_CLICK");
    EXPECT_EQ(asked, "灰谷战场");
    EXPECT_TRUE(map->isIn);
    EXPECT_EQ(SaveLogic::getInstance()->getObject("mapDie").size(), 0);

    // Walking out of the area brings the way home back.
    map->isIn = false;
    // 600, 600 is outside the scene area but still on the road. The move is reported through the
    // event, as a walking icon would do.
    map->userIco->setPosition(600, 600);
    map->userIco->dispatchEventWith(ZGameClip::EVENT_SPRITE_MOVE_LISTENER);
    advance(600);
    EXPECT_EQ(shown("进入_btn")->alpha(), 0);
    // A button at alpha 0 could still take a tap, so it must also stop being touchable; the two
    // buttons swap both properties.
    EXPECT_FALSE(shown("进入_btn")->touchable());
    EXPECT_EQ(shown("回城_btn")->alpha(), 1);
    EXPECT_TRUE(shown("回城_btn")->touchable());
}

/// The town HUD over a mission table of one main mission.
class MapHudMissionTest : public MapHudTest {
public:
    // The mission is in the table but not taken, so a test starts without a main mission and adds
    // hunt when it needs one.
    MapHudMissionTest() {
        role->setTagObj(Value::record());
        provideTable("renwubiao", Value::record({{"任务表", json::parse(R"({
            "hunt": [{"id": "hunt", "name": "除妖", "comment": "林中有狼", "missionType": "1"}]})")},
                                                 {"任务功能状态表", Value::list()}}));
        MissionLogic::getInstance()->initAutoStartMission({});
    }

    Ref<ZClip> tip() const { return shown("任务提示").as<ZClip>(); }
    // All three must hold: a tip that is still fading has an alpha below 1, and one that was
    // closed is not touchable.
    bool isTipIn() const { return tip()->visible() && tip()->alpha() == 1 && tip()->touchable(); }
    void click(std::string_view name) const { shown(name)->dispatchEventWith("EVENT_CLICK"); }
};

TEST_F(MapHudMissionTest, TheMissionButtonAndTipFollowTheMainMission) {
    openHud();
    EXPECT_FALSE(shown("任务_btn_弹动")->visible());
    EXPECT_FALSE(tip()->visible());

    MissionLogic::getInstance()->addMission("hunt");
    advance(400);
    EXPECT_TRUE(shown("任务_btn_弹动")->visible());
    ASSERT_TRUE(isTipIn());
    // It rests where the layout puts it, beside the button, though it had nothing to show at first.
    EXPECT_EQ(tip()->x(), 66);
    EXPECT_EQ(findChild<ZTextField>(tip(), "name_txt")->text(), "除妖");
    EXPECT_EQ(findChild<ZTextField>(tip(), "tip_txt")->text(), "林中有狼");
    keep("map-hud-mission-tip");

    // The button closes the tip, and the choice is kept: a new report does not bring it back.
    click("任务_btn_弹动");
    advance(400);
    EXPECT_EQ(tip()->alpha(), 0);
    EXPECT_FALSE(tip()->touchable());
    EXPECT_TRUE(SaveLogic::getInstance()->getObject("isCloseMission").truthy());
    // Sends the report without any change to the missions, so the saved choice is the only thing
    // that can keep the tip away.
    MissionLogic::getInstance()->dispatchEventWith(MissionLogic::EVENT_MISSION_MODIFY);
    advance(400);
    EXPECT_EQ(tip()->alpha(), 0);

    click("任务_btn_弹动");
    advance(400);
    EXPECT_TRUE(isTipIn());
    EXPECT_FALSE(SaveLogic::getInstance()->getObject("isCloseMission").truthy());

    // Once the mission is handed in there is no main mission: the button hides and the tip slides out.
    MissionLogic::getInstance()->setMissionFinById("hunt", true);
    advance(400);
    EXPECT_FALSE(shown("任务_btn_弹动")->visible());
    EXPECT_EQ(tip()->alpha(), 0);
}

// After a talk the HUD fades back in where the townsman's bubble stood: a tap that comes as it starts to show
// was meant for the bubble, and only one on the tip in full view opens the mission book.
TEST_F(MapHudMissionTest, TheTipOpensTheMissionBookOnlyOnceItIsBackInView) {
    openHud();
    MissionLogic::getInstance()->addMission("hunt");
    advance(400);
    ASSERT_TRUE(isTipIn());
    UIUtil::hiddenAllUI();
    // Lets the HUD fade out fully, so that the coming fade starts from nothing.
    advance(600);
    UIUtil::showAllUI();
    advance(100);
    // A real tap at 100 ms into the return must do nothing. The same tap at 100 + 100 + 400 = 600
    // ms must open the book.
    Input::tap(tip()->getBounds(nullptr).center());
    advance(100);
    EXPECT_FALSE(UIShowMission::instance);
    advance(400);
    Input::tap(tip()->getBounds(nullptr).center());
    advance(100);
    EXPECT_TRUE(UIShowMission::instance);
}

}  // namespace
}  // namespace quorin::test
