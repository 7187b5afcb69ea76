/*
 * Plays two talks of the dark mage to their end: trading ten soul items and gold for a partner,
 * and paying to have the roaming boss refreshed. The tests choose an option by its text, tap the
 * spoken lines away, and then look at the gold, the bag and the missions. Both fixtures count
 * closes, the sign that a talk has let the story go on; it is expected once for each talk, after
 * its last line has been tapped away.
 */
#include <gmock/gmock.h>

#include "logic/mission/MissionLogic.h"
#include "logic/service/HeimodaoshiTalk.h"
#include "logic/service/ServiceFixture.h"
#include "logic/service/SoulExchange.h"
#include "logic/stage/CycleFightLogic.h"
#include "tooles/store/SaveLogic.h"

namespace quorin::test {
namespace {

using ::testing::HasSubstr;

/// The dark mage before a hero who has fought a stone guard (quality 2) and a keeper (quality 3), and holds
/// the keeper already.
class SoulExchangeTest : public ServiceTest {
public:
    // The counts lie around the price of ten: above it, equal to it and one short. The hero
    // already holds the sole quality 3 partner he has met, so that grade can be paid for and still
    // has nobody to give.
    SoulExchangeTest() : ServiceTest(100000) {
        const auto role = RoleInfo::getInstance();
        role->addDieSoul("b_4");
        role->addDieSoul("b_keeper");
        role->addSoul("b_keeper");
        role->setItem(json::parse(R"([{"itemId": "虎之魂", "num": 12}, {"itemId": "鬼之魂", "num": 10},
                                      {"itemId": "龙之魂", "num": 9}])"));
    }
    void start() { countCloses(SoulExchange::getInstance()->start()); }
    double rowY(std::string_view name) {
        const auto row = findText(root, name);
        // A missing row yields NaN, with which no less-than comparison holds, so EXPECT_LT fails
        // instead of passing by chance.
        return row ? row->getBounds(nullptr).y : kNaN;
    }
};

TEST_F(SoulExchangeTest, OffersTheGradesThatTheBagCanPayForInTheOrderOfTheBagReadFromItsEnd) {
    start();
    choose("离开");
    EXPECT_EQ(closes, 1);

    start();
    ASSERT_TRUE(advanceUntil([this] { return findText(root, "离开") != nullptr; }));
    advance(1000);
    EXPECT_FALSE(findText(root, "龙之魂召唤")) << "nine are not enough";
    // The 10 鬼之魂 stand second in the bag and pay for the row 凤之魂召唤; read from the end, it comes
    // above the row of the first item.
    EXPECT_LT(rowY("凤之魂召唤"), rowY("虎之魂召唤"));
    EXPECT_LT(rowY("虎之魂召唤"), rowY("离开"));
}

TEST_F(SoulExchangeTest, AnExchangeCostsTheGoldAndExactlyTenItemsForAPartnerOfTheGrade) {
    start();
    choose("虎之魂召唤");
    EXPECT_EQ(said(npc), "虎之魂召唤需要金币：100000 是否确定要召唤？");
    tapAnywhere();
    choose("好的");
    const auto role = RoleInfo::getInstance();
    EXPECT_EQ(role->gold(), 0);
    EXPECT_EQ(role->getItemNum("虎之魂"), 2);
    // b_4 is the only partner of quality 2 that was met and is not yet held, so the draw is
    // certain.
    EXPECT_TRUE(role->getSoul("b_4").isRecord());
    // No mage stands in this world to throw the ball, so the talk goes on at once.
    EXPECT_EQ(closes, 1);
}

TEST_F(SoulExchangeTest, WithoutAWorldThePaidExchangeStillLetsTheTalkGoOn) {
    start();
    choose("虎之魂召唤");
    tapAnywhere();
    // The world goes while the question is still open, so nothing is left to show the exchange
    // once it is paid.
    world->dispose();
    ZWorld::instance = nullptr;
    choose("好的");
    EXPECT_TRUE(RoleInfo::getInstance()->getSoul("b_4").isRecord());
    EXPECT_EQ(closes, 1);
}

TEST_F(SoulExchangeTest, ShortGoldOrNoPartnerLeftTakesNothing) {
    const struct {
        int goldTaken;
        std::string_view option;
        std::string_view line;
    } cases[] = {
        {1, "虎之魂召唤", "哎呀，没那么多钱可不成啊！"},
        {0, "凤之魂召唤", "现在您将遇到过的鬼之魂的同伴已经都收集全了！"},
    };
    const auto role = RoleInfo::getInstance();
    for (const auto& one : cases) {
        // The role is not reset between the cases: the second one also runs on the 99999 gold left
        // by the first.
        role->modifyGold(-one.goldTaken, false);
        const int gold = role->gold();
        closes = 0;
        start();
        choose(one.option);
        tapAnywhere();
        choose("好的");
        EXPECT_EQ(said(npc), one.line);
        EXPECT_EQ(closes, 0) << "the line waits for a tap";
        tapAnywhere();
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(role->gold(), gold);
        EXPECT_EQ(role->getItemNum("虎之魂"), 12);
        EXPECT_EQ(role->getItemNum("鬼之魂"), 10);
        EXPECT_FALSE(role->getSoul("b_4").isRecord());
    }
}

TEST_F(SoulExchangeTest, ABagWithoutTenOfAGradeHearsWhyAndTheTalkGoesOn) {
    RoleInfo::getInstance()->setItem(json::parse(R"([{"itemId": "虎之魂", "num": 9}])"));
    start();
    EXPECT_EQ(said(npc), "你身上还没有足够的魂石用来召唤，先去收集一些再来找我吧");
    tapAnywhere();
    EXPECT_EQ(closes, 1);
}

/// The roaming boss has been beaten once, and one boss of the map is still to be met.
class RefreshTest : public ServiceTest {
public:
    RefreshTest() : ServiceTest(200000) {
        Util::pluginObj.set("getBossArr", Function([] { return json::parse(R"([{"id": "b_4"}])"); }));
        RoleInfo::getInstance()->setTagObj(Value::record());
        MissionLogic::getInstance()->addMission("周期boss:1");
    }
    void start() { countCloses(HeimodaoshiTalk::getInstance()->start()); }
    static void bought(int n) {
        if (n > 0) MissionLogic::getInstance()->addMission(fmt::format("周期boss刷新:{}", n));
    }
};

TEST_F(RefreshTest, EachTierCostsMoreAndPromisesMore) {
    const struct {
        int bought;
        int price;
        std::string_view promise;
    } cases[] = {{0, 10000, "出魂概率为:10%,难度上升为:虎级别"},
                 {2, 100000, "出魂概率为:50%,难度上升为:龙级别"}};
    const auto missions = MissionLogic::getInstance();
    for (const auto& one : cases) {
        // A refresh ends the mission 周期boss, so each run puts it back, and the count of refreshes
        // is set afresh to choose the tier.
        missions->removeMission("周期boss刷新");
        missions->addMission("周期boss:1");
        bought(one.bought);
        const int gold = RoleInfo::getInstance()->gold();
        start();
        EXPECT_THAT(said(npc), HasSubstr(fmt::format("<font color='#ff0000'>{}</font>", one.price)));
        EXPECT_THAT(said(npc), HasSubstr(one.promise));
        tapAnywhere();
        choose("修理");
        EXPECT_EQ(said(npc), "好啦，已经刷新完毕了，您可以继续去大地图刷了");
        tapAnywhere();
        EXPECT_EQ(RoleInfo::getInstance()->gold(), gold - one.price);
        EXPECT_EQ(missions->getMissionType("周期boss"), -2);
        EXPECT_EQ(missions->getMissionNum("周期boss刷新"), one.bought + 1);
    }
    EXPECT_EQ(closes, 2);
}

TEST_F(RefreshTest, NoOfferAfterThreeRefreshesABossStillAbroadOrASoulToday) {
    const struct {
        std::function<void()> setUp;
        std::string_view line;
    } cases[] = {
        {[] { bought(3); }, "看来今天你的运气真是不太好，这样都没有刷出来，那还是明天再来刷吧"},
        {[] { SaveLogic::getInstance()->saveObject("今天已出魂", true); },
         "今天你已经收到了一个魂，明天再来吧……"},
        {[] { MissionLogic::getInstance()->removeMission("周期boss"); },
         "我感觉这个怪还在大地图上，刷完了再来找我吧"},
        {[] { Util::pluginObj.set("getBossArr", Function([] { return Value::list(); })); },
         "你竟然把大地图怪刷全了……厉害了，这位大佬……"},
    };
    // The set-ups add up, since none is undone. Each line must therefore win over those before it:
    // an empty boss list is looked at first, then the boss still abroad, then today's soul, and
    // the three refreshes last.
    for (const auto& one : cases) {
        one.setUp();
        closes = 0;
        start();
        EXPECT_EQ(said(npc), one.line);
        tapAnywhere();
        EXPECT_FALSE(TalkSelectLogic::isShow());
        EXPECT_EQ(closes, 1);
    }
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 200000);
}

TEST_F(RefreshTest, DecliningTakesNothingButTheChanceOnOfferStays) {
    // Starting from NaN proves that the 10 comes from this talk and not from an earlier one. It is
    // the first tier's chance in percent, set before the hero answers.
    CycleFightLogic::gchance = kNaN;
    start();
    tapAnywhere();
    choose("算了");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(RoleInfo::getInstance()->gold(), 200000);
    EXPECT_EQ(MissionLogic::getInstance()->getMissionNum("周期boss"), 1);
    EXPECT_EQ(CycleFightLogic::gchance, 10);
}

}  // namespace
}  // namespace quorin::test
