/*
 * Checks the stage selection of one scene: which stages are open, their stars, rewards and drops,
 * the sweep, and how the screen gives itself up. The fixture supplies small tables for scene,
 * stages, monsters and drops, and a test may store a progress record before it opens the screen.
 * What the cells and buttons show is then compared with that record. The later tests take away the
 * layout or the scene and check that isShowing does not stay set.
 */
#include "kiv/UIShowStageSelect.h"

#include <filesystem>

#include "KivTest.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "kiv/component/StageItem.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Input.h"
#include "support/engine/Assets.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "ui/ButtonLogic.h"

namespace quorin::test {
namespace {

/// The grey forest with four stages, a wolf pack in the first, and a drop table of seven rows.
class StageSelectTest : public KivTest {
public:
    StageSelectTest() {
        provideTable("ditupeizhibiao", json::parse(R"({"灰谷林": {"sceneid": "灰谷林"}})"));
        // The table name ends in the scene's name in pinyin, as "lindi" below is the pinyin of the
        // first stage's "rewardpa". A renamed scene or drop list needs its table renamed too.
        provideTable("stage_huigulin", json::parse(R"([
            {"warid": "林边", "group": "1", "name": "林边", "model": "灰谷战场", "lv": 0, "rewardpa": "林地"},
            {"warid": "林中", "group": "2", "name": "林中", "model": "灰谷战场", "lv": 0},
            {"warid": "林深处", "group": "3", "name": "林深处", "model": "幽洞", "lv": 0},
            {"warid": "狼穴", "group": "4", "name": "狼穴", "model": "幽洞", "lv": 0}])"),
                     "zhanchangbiao");
        provideTable("guaiwuNPCbiao", json::parse(R"({
            "怪物表": {"m_wolf": [{"id": "m_wolf", "name": "灰狼", "coin": 2, "exp": 3}]},
            "怪物组": {"林边": [{"monsterId": "m_wolf", "num": 3, "coin": 1}]}})"));
        role->prop = Value::record();
        const Value drops = Value::list();
        // Seven drops are more than the five places in the panel, so the cut-off can be tested.
        // Each one is also entered among the hero's item data, where its name, quality and model
        // are kept.
        for (int i = 1; i <= 7; ++i) {
            const std::string id = "林果" + std::to_string(i);
            drops.push(Value::record({{"pid", id}, {"type", 1}}));
            role->prop.set(Key(id),
                           Value::record({{"id", id}, {"name", id}, {"quality", 2}, {"model", "药"}}));
        }
        provideTable("lindi", drops, "wpdlb");
        allowErrors("res/prop/");
        allowErrors("预览");
    }
    // The record is keyed by difficulty, then by the stage's group number. Call this before
    // opened(), so that the screen finds the progress when it builds its cells.
    void progress(const Value& record) { SaveLogic::getInstance()->saveToSql("ff_灰谷林", record, false); }

    Ref<UIShowStageSelect> opened() {
        const auto screen = UIShowStageSelect::getInstance();
        screen->show(std::string("灰谷林"));
        EXPECT_TRUE(advanceUntil([&] { return screen->layout() != nullptr; }));
        advance(1100);
        return screen;
    }
    static std::vector<bool> locks(const Ref<UIShowStageSelect>& screen) {
        std::vector<bool> locked;
        // A cell without data stands for a locked stage, so the list gives one true per locked
        // cell, in the order of the cells.
        for (const auto& cell : screen->cells()) locked.push_back(cell->data.isAbsent());
        return locked;
    }
    Ref<DisplayObject> part(std::string_view path) const { return shown(path); }
};

TEST_F(StageSelectTest, WithNoRecordEveryStageIsLockedAndTheChallengeHidden) {
    const auto screen = opened();
    EXPECT_THAT(locks(screen), ElementsAre(true, true, true, true));
    // The first cell is selected even though it is locked, which is why the buttons have to be
    // hidden instead.
    EXPECT_EQ(StageItem::currSelect, screen->cells()[0]);
    EXPECT_FALSE(part("按钮_btn_弹动")->visible());
    EXPECT_FALSE(part("按钮2_btn_弹动")->visible());
}

TEST_F(StageSelectTest, EachWinOpensTheNextStageAndThreeStarsAllowASweep) {
    // Both times lie at the edge of a star: 180 still earns all three, while 180.5 costs one,
    // although the second stage has the lower hpBl. Two wins open the third stage and leave the
    // fourth locked.
    progress(json::parse(
        R"({"1": {"1": {"fightTime": 180, "hpBl": 0.3}, "2": {"fightTime": 180.5, "hpBl": 0.1}}})"));
    const auto screen = opened();
    keep("stage-select");
    EXPECT_THAT(locks(screen), ElementsAre(false, false, false, true));
    EXPECT_EQ(screen->cells()[0]->starNum, 3);
    EXPECT_EQ(screen->cells()[1]->starNum, 2);
    EXPECT_TRUE(part("按钮2_btn_弹动")->visible());
    EXPECT_EQ(findChild<ZTextField>(screen->layout(), "详细信息/按钮_btn_弹动/label_txt")->text(), "挑   战");

    // A pack of three wolves whose group pays 1 coin, and 3 experience each; five of the seven drops show.
    EXPECT_EQ(screen->gold(), 1) << "the group's own coin stands for the pack";
    // Three wolves at 3 experience each.
    EXPECT_EQ(screen->exp(), 9);
    int shownDrops = 0;
    for (int i = 1; i <= 5; ++i)
        if (findChild(screen->layout(), fmt::format("详细信息/p{}/ico", i))) ++shownDrops;
    EXPECT_EQ(shownDrops, 5);

    screen->cells()[1]->selectFun();
    EXPECT_FALSE(part("按钮2_btn_弹动")->visible()) << "two stars";
}

TEST_F(StageSelectTest, HardOpensOnlyOnceEveryNormalStageHasThreeStarsAndPaysMore) {
    const Value perfect = json::parse(R"({"fightTime": 100, "hpBl": 0})");
    // The keys "1" to "4" are the group numbers of the four stages, so this record has three stars
    // everywhere.
    const Value all = Value::record({{"1", perfect}, {"2", perfect}, {"3", perfect}, {"4", perfect}});
    progress(Value::record({{"1", all}}));
    const auto screen = opened();
    ButtonLogic::radioButtonSelect(part("困难"));
    EXPECT_EQ(screen->difficult, 2);
    EXPECT_THAT(locks(screen), ElementsAre(false, true, true, true));
    // Evaluated from left to right in whole numbers: 30 / 2 = 15, times 2 for hard is 30. The
    // third difficulty below has no halving and gives 30 * 3 = 90.
    EXPECT_EQ(screen->gold(), 1 * 30 / 2 * 2);
    EXPECT_EQ(findChild<ZTextField>(screen->layout(), "详细信息/按钮_btn_弹动/label_txt")->text(),
              "挑战(3/3)");

    ButtonLogic::radioButtonSelect(part("传奇"));
    EXPECT_THAT(locks(screen), ElementsAre(true, true, true, true)) << "hard has no stars yet";
    EXPECT_EQ(screen->gold(), 1 * 30 * 3);
}

TEST_F(StageSelectTest, ADropsConditionIsJudgedAgainstTheSelectedDifficulty) {
    // Replaces the seven rows of the fixture with two, of which the second carries a condition on
    // the difficulty.
    provideTable("lindi",
                 json::parse(R"([{"pid": "林果1", "type": 1}, {"pid": "林果2", "type": 1, "con": "困难"}])"),
                 "wpdlb");
    const Value perfect = json::parse(R"({"fightTime": 100, "hpBl": 0})");
    const Value all = Value::record({{"1", perfect}, {"2", perfect}, {"3", perfect}, {"4", perfect}});
    progress(Value::record({{"1", all}}));
    const auto screen = opened();
    const auto drops = [&] {
        int count = 0;
        for (int i = 1; i <= 5; ++i)
            if (findChild(screen->layout(), fmt::format("详细信息/p{}/ico", i))) ++count;
        return count;
    };
    EXPECT_EQ(drops(), 1);
    ButtonLogic::radioButtonSelect(part("困难"));
    EXPECT_EQ(drops(), 2) << "the hard drop shows at hard";
}

TEST_F(StageSelectTest, ASweepSpendsATicketAndPaysAtOnceAndAtHardCountsADailyChallenge) {
    const Value perfect = json::parse(R"({"fightTime": 100, "hpBl": 0})");
    const Value all = Value::record({{"1", perfect}, {"2", perfect}, {"3", perfect}, {"4", perfect}});
    // Every normal stage has three stars, which opens hard, and the first hard stage has them too,
    // so a sweep is allowed at both difficulties.
    progress(Value::record({{"1", all}, {"2", Value::record({{"1", perfect}})}}));
    role->prop.set("扫荡券", Value::record({{"id", "扫荡券"}, {"name", "扫荡券"}, {"quality", 1}}));
    // Two tickets at a price of 0: one for the sweep at normal, one for hard, and none for the
    // third tap.
    role->buyItem("扫荡券", 2, 0);
    const int gold = role->gold();
    const auto screen = opened();
    Input::tap(boxOf("按钮2_btn_弹动").center());
    EXPECT_EQ(role->getItemNum("扫荡券"), 1);
    EXPECT_EQ(role->gold(), gold + 1);
    // The number is what remains of the day's three challenges. It is still 3 after the sweep at
    // normal and falls to 2 after the one at hard.
    EXPECT_EQ(ShowStageLogic::getInstance()->getStageDataNum(Value("1"), Value("灰谷林"), 1), 3)
        << "normal keeps no daily count";

    ButtonLogic::radioButtonSelect(part("困难"));
    Input::tap(boxOf("按钮2_btn_弹动").center());
    EXPECT_EQ(role->getItemNum("扫荡券"), 0);
    EXPECT_EQ(ShowStageLogic::getInstance()->getStageDataNum(Value("1"), Value("灰谷林"), 2), 2);
    EXPECT_EQ(findChild<ZTextField>(screen->layout(), "详细信息/按钮_btn_弹动/label_txt")->text(),
              "挑战(2/3)");

    std::vector<Value> shops;
    // Catches the call that would open the shop and keeps its first argument, the name of the
    // shop.
    Util::pluginObj.set("uiShowBuyNew",
                        Value(Function([&](Args arguments) { shops.push_back(arguments[0]); })));
    Input::tap(boxOf("按钮2_btn_弹动").center());
    ASSERT_EQ(shops.size(), 1u) << "with no ticket left the shop opens";
    EXPECT_EQ(shops[0], "商城道具");
}

TEST_F(StageSelectTest, WithoutItsLayoutTheScreenGivesTheHeroBackAndGoes) {
    // The layout file goes by the pinyin of its title, and the same text is looked for in the
    // error below.
    const std::string layout = PinYinUtil::toPinyin("关卡选择");
    std::filesystem::remove(Util::applicationDirectoryPath + "/res/ui/" + layout + ".zmc");
    const auto screen = UIShowStageSelect::getInstance();
    screen->show(std::string("灰谷林"));
    advance(500);
    EXPECT_TRUE(takeError(layout)) << "the reader names the file, and the screen adds nothing";
    EXPECT_FALSE(screen->isShowing);
    EXPECT_FALSE(UIShowStageSelect::instance);
}

TEST_F(StageSelectTest, ALayoutWithoutItsPanelGivesTheHeroBackAndGoesToo) {
    allowErrors("没有找到动画文件");
    // This time the file can be read but lacks the panel that the screen asks for, so the failure
    // comes one step later than with a missing file.
    provideLibrary("关卡选择", "ui", Value::record({{"broken", true}}));
    const auto screen = UIShowStageSelect::getInstance();
    screen->show(std::string("灰谷林"));
    advance(500);
    EXPECT_TRUE(takeError("UIShowStageSelectErr:"));
    EXPECT_FALSE(screen->isShowing) << "else every later scene change would be refused";
    EXPECT_FALSE(UIShowStageSelect::instance);
}

TEST_F(StageSelectTest, CloseGivesTheScreenUp) {
    const auto screen = opened();
    EXPECT_TRUE(screen->isShowing);
    const auto close = findChild(screen->layout(), "详细信息/close_btn_弹动");
    Input::tap(close->getBounds(nullptr).center());
    // Checked before any time passes: the flag must fall with the tap, while the instance may stay
    // until the screen has gone.
    EXPECT_FALSE(screen->isShowing);
    advance(600);
    EXPECT_FALSE(UIShowStageSelect::instance);
}

TEST_F(StageSelectTest, AnUnknownSceneOpensNothing) {
    std::vector<std::string> tips;
    Util::pluginObj.set("uiTip", Value(Function([&](const std::string& tip) { tips.push_back(tip); })));
    UIShowStageSelect::getInstance()->show(std::string("无此地"));
    EXPECT_THAT(tips, ElementsAre("没有找到ID为:无此地的场景"));
    // getInstance() has already made the screen, so the instance exists here. What matters is that
    // the refused scene did not mark it as showing.
    EXPECT_FALSE(UIShowStageSelect::instance->isShowing);
}

}  // namespace
}  // namespace quorin::test
