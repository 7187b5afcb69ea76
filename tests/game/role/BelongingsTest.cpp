/*
 * Checks what RoleInfo does with possessions: trading and using items, the fight bag, meals,
 * equipment on the hero and on partners, upgrade badges, soul pieces and followers. The Belongings
 * fixture supplies small item and equipment tables, and the tests compare return codes, balances,
 * tips and the saved data. Many expected values are sums over those tables and the starting
 * balance of 1000 gold and 10 diamonds, so a changed table row shifts results in several tests.
 */
#include "RoleTest.h"
#include "platform/time/Date.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

class Belongings : public RoleTest {
public:
    Belongings() {
        // Numbers appear both as text and as numbers on purpose of coverage: "10" and 10 must be
        // read alike, as must the types "4" and 5.
        role->prop = json::parse(R"({"ore": {"money": "10"}, "gem": {"money": 10, "diamond": 2},
            "book": {"script": "exp:3;read:aloud"}, "salve": {"type": "4", "skillID": "heal"},
            "stew": {"type": 5, "money": 100, "hour": 2, "skillID": "heal"}, "pie": {"lv": 2},
            "tea": {"type": 5, "skillID": "heal", "over": "false"}, "p1": {"type": 4}, "p2": {"type": 4}})");
        provideTable("jinengbiao", json::parse(R"({"技能功能": {"heal": [{"var": "hp", "val": "30%"}]}})"));
        role->setWuqi(json::parse(R"({
            "s1": {"eId": "s1", "job": "1", "position": 1, "quality": 1, "level": 1, "money": 500, "e1": "g",
                   "num": "100", "max_dam": "10", "max_dam2": 20, "wqModel": "iron"},
            "s2": {"eId": "s2", "job": "1", "position": 1, "quality": 2, "level": 3},
            "r1": {"eId": "r1", "job": "饰品", "position": 6, "quality": 1, "level": 1, "e_1": "A", "e_2": "B", "dam_type": "fir"},
            "r2": {"eId": "r2", "job": "饰品", "position": 6, "quality": 1, "level": 2, "e_1": "B"},
            "effectGroup": {"g": [{"eId": "keen"}]},
            "装备数值": {"战士": {"1": {"q1": "防御:1;毒伤害:2;攻击:3;暴击:4"}}, "A": {"6": {"q1": "生命:1"}},
                        "B": {"6": {"q1": "攻击:1;护甲:2"}}},
            "进阶": {"战士": [{"position": 1, "quality": 2, "material": "ore:2"}]}})"));
        // Stands in for the fight formula. Maximum health is 100, and an hp already present is
        // kept, so a test can give a partner 290.
        Util::pluginObj.set("formatFightData", Function([](const Value& data) {
                                data.set("maxHP", 100);
                                data.set("hp", data["hp"].numberOr(100));
                            }));
    }

    /// A free item's instance id.
    std::string own(std::string_view equipId, std::string_view info = "{}") const {
        // The id arrives through the callback, which captures a local, so the purchase has to
        // finish before buyEquip returns.
        std::string id;
        role->buyEquip(equipId, json::parse(info), 0, false, [&](const std::string& reId) { id = reId; });
        return id;
    }

    // Joins the stat names in the order getEquipNumArr gives them, each followed by a space, so
    // one string comparison checks both content and order.
    std::string statsOf(const std::string& id) const {
        std::string keys;
        for (const Value& stat : role->getEquipNumArr(role->getEquipDataById(id)).items())
            keys += stat["key"].str() + " ";
        return keys;
    }
};

TEST_F(Belongings, ItemsAreTradedAtTheTablesPriceUnlessOneIsGiven) {
    // Three ore cost 30 gold. A gem has both prices but takes only diamonds: 10 - 6 = 4, too few
    // for the second three. Ore at a given price of 0 is free, and buying 金币 adds gold, so 1000 -
    // 30 + 100 = 1070.
    EXPECT_EQ(role->buyItem("ore", 3), 1);
    EXPECT_EQ(role->buyItem("gem", 3), 1);
    EXPECT_EQ(role->buyItem("gem", 3), 0);
    EXPECT_EQ(role->buyItem("ore", 2, 0), 1);
    EXPECT_EQ(role->buyItem("moon", 1), -1);
    EXPECT_EQ(role->buyItem("金币", 100), 1);
    EXPECT_EQ(role->gold(), 1070);
    EXPECT_EQ(role->diamond(), 4);

    // Five ore are held, so selling six gives 0 and changes nothing. Selling all five pays the
    // full 50, and a further sale gives -1 because the emptied stack is gone, from the save as
    // well.
    EXPECT_EQ(role->sellItem("ore", 6), 0);
    EXPECT_EQ(role->sellItem("ore", 5), 1);
    EXPECT_EQ(role->sellItem("ore", 1), -1);
    EXPECT_EQ(role->gold(), 1120);
    EXPECT_EQ(json::stringify(saved(RoleInfo::propKey)), R"([{"itemId":"gem","num":3}])");
}

TEST_F(Belongings, RewardsGoWhereTheyBelong) {
    // The pid alone decides where a record goes. The empty record is skipped, and the unknown moon
    // reports an error without stopping the others.
    role->getParr(
        json::parse(R"([{"pid": "钻", "num": 5}, {"pid": "ore", "num": 2}, {"pid": "s1", "num": 3}, {},
        {"pid": "b_wolf", "num": 4}, {"pid": "魂石:id:主角", "num": 15}, {"pid": "moon"}])"));
    EXPECT_TRUE(takeError("获得未知道具，道具ID:moon"));
    EXPECT_EQ(role->diamond(), 15);
    EXPECT_EQ(role->gold(), 1000);
    EXPECT_EQ(role->getPropNum(), 2);
    // The row's e1 names the group g, and the item receives an effect from that group. With a
    // single member the result is always keen.
    EXPECT_EQ(role->equip()[0]["info"]["e1"], "keen");
    EXPECT_EQ(role->getSoulNum("b_wolf"), 4);
    // Fifteen pieces arrive, but the hero's first star accounts for 10 of them, which leaves 5 to
    // spend.
    EXPECT_EQ(role->soulNum(), 5);
}

TEST_F(Belongings, ItemsAreConsumedOnlyWhenTheyAreOfUse) {
    int readings = 0;
    Util::pluginObj.set("read",
                        Function([&](const std::string& how, int n) { readings += how == "aloud" ? n : 0; }));
    role->addItem("book", 3);
    // Two of three books are read, giving 2 * 3 = 6 experience. The single book left is too few
    // for another two, and that refusal must not change the totals checked below.
    EXPECT_TRUE(role->useItem("book", {}, 2));
    EXPECT_FALSE(role->useItem("book", {}, 2));
    EXPECT_EQ(role->getTotalExp(), 6);
    EXPECT_EQ(readings, 4);

    role->addItem("salve", 5);
    role->addSoul("b_wolf");
    // The hero is refused at his maximum of 100, a partner only at three times that. The salve's
    // 30% would lift 290 to 320, so it stops at 300, and the next use is refused without taking a
    // salve.
    role->getSoul("b_wolf").set("hp", 290);
    tips.clear();
    EXPECT_FALSE(role->useItem("salve"));
    EXPECT_TRUE(role->useItem("salve", role->getSoul()[0]));
    EXPECT_FALSE(role->useItem("salve", role->getSoul()[0]));
    EXPECT_EQ(role->getSoul("b_wolf")["hp"], 300);
    EXPECT_EQ(role->getItemNum("salve"), 4);
    EXPECT_THAT(tips, ElementsAre("生命值已经达到上限，不能再继续增加了",
                                  "生命值已经达到上限的3倍，不能再继续增加了"));
}

TEST_F(Belongings, TheFightBagHasFourSlotsForFightItems) {
    // Ore is no fight item and the repeated salve takes no second slot, so salve, stew, tea and p1
    // fill the four and p2 is turned away with the one tip.
    for (const auto id : {"ore", "salve", "salve", "stew", "tea", "p1", "p2"}) role->setEquipItem(id);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_FALSE(role->isEquipItem("ore") || role->isEquipItem("p2"));
    role->unEquipItem("stew");
    role->setEquipItem("p2");
    // Slots keep their numbers when one is emptied: p2 moves into slot 2, which stew left, and tea
    // and p1 stay where they were.
    EXPECT_EQ(role->getEquipItem()[2]["itemId"], "p2");
}

TEST_F(Belongings, MealsProlongOrRestartTheirBuffAndExpire) {
    EXPECT_EQ(role->eatFood("pie") + role->eatFood("moon") + role->eatFood("stew", 1001), 0);
    const double start = ZSetTimeout::getNow();
    // Only stew has a price, so two of them take 200 gold. Its two hours add up to four, while
    // tea, with over set to "false", starts its single hour anew.
    for (const auto id : {"stew", "stew", "tea", "tea"}) EXPECT_EQ(role->eatFood(id), 1);
    EXPECT_EQ(role->gold(), 800);
    EXPECT_EQ(role->eatObj()["stew"]["timeout"], start + 4 * Date::kHour);
    EXPECT_EQ(role->eatObj()["tea"]["timeout"], start + Date::kHour);

    const Value expired = hear(RoleInfo::EVENT_EAT_TIMEOUT);
    // A timeout equal to the present moment already counts as over. Reading eatObj afterwards is
    // what removes the buffs and raises one event for each.
    for (const Value& buff : role->eatObj().items()) buff.set("timeout", start);
    EXPECT_FALSE(role->eatObj());
    EXPECT_EQ(expired.size(), 2);
}

TEST_F(Belongings, TheHeroWearsOneItemInAPosition) {
    // Buying and wearing equipment has to work without a server connection.
    Util::httpConnect = nullptr;
    EXPECT_EQ(role->buyEquip("s1", {}, 1001), 0);
    EXPECT_EQ(role->buyEquip("s1"), 1);
    EXPECT_EQ(role->gold(), 500);
    role->buyAndEquip("s1");
    const std::string second = own("s1");
    EXPECT_EQ(role->setEquip(own("s2")), RoleInfo::kLevelTooLow);
    EXPECT_EQ(role->setEquip(second), 1);
    EXPECT_EQ(role->setEquip(second), 0);
    EXPECT_FALSE(role->equip()[0].has("position"));
    EXPECT_EQ(role->weaponLook().daoguang, "金刀光特效");
    role->buyAndEquip("r1");
    EXPECT_EQ(role->weaponLook().daoguang, "炎刀光特效");

    // Item 0 now claims position 1 as well as the worn one. Loading the list has to settle this
    // for the item that is worn and clear the other claim, also in the save.
    role->equip()[0].set("position", 1);
    role->setEquipList(role->equip());
    EXPECT_EQ(role->equipObj[1]["id"], second);
    EXPECT_FALSE(saved(RoleInfo::equipKey)[0].has("position"));
    EXPECT_EQ(role->sellEquip(second), 1);
    EXPECT_EQ(role->gold(), 1000);
    EXPECT_FALSE(role->equipObj[1]);
}

TEST_F(Belongings, APartnersSlotsAreSavedAsTheyChange) {
    role->addSoul("b_wolf");
    const std::string sword = own("s1");
    // Reads the save afresh on each call, so the checks see what was stored and not only the state
    // in memory.
    const auto savedSlots = [&] { return saved(RoleInfo::soulKey)["soulArr"][0]["info"]["eo"]; };
    EXPECT_EQ(role->setEquip(sword, -1, role->getSoul("b_wolf")), 1);
    EXPECT_EQ(savedSlots()[1]["id"], sword);
    EXPECT_EQ(role->setEquip(sword), 0);

    // This soulId has no partner's slot to back it, so checkSoulEquip removes it; the sword's is
    // backed by a slot and stays.
    const Value stale = role->getEquipDataById(own("s1"));
    stale.set("soulId", "b_wolf");
    role->checkSoulEquip();
    EXPECT_FALSE(stale.has("soulId"));
    EXPECT_EQ(role->getEquipDataById(sword)["soulId"], "b_wolf");

    role->sellEquip(sword);
    EXPECT_EQ(savedSlots().size(), 0);
}

TEST_F(Belongings, AWornItemIsDescribedByTheNearestRowBelowIt) {
    const struct {
        // Both limits must hold: s2 needs level 3, so level 2 falls back to s1 even with quality
        // 2, and quality 3 settles for the nearest lower row, 2. A job such as 1_elite is matched
        // as 1. An item without a position is not worn and keeps its own row.
        std::string_view item, job, row;
    } cases[] = {
        {R"({"equipId": "s1", "position": 1, "info": {"lv": 5, "q": 3}})", "", "s2"},
        {R"({"equipId": "s1", "position": 1, "info": {"lv": 5, "q": 2}})", "1_elite", "s2"},
        {R"({"equipId": "s1", "position": 1, "info": {"lv": 2, "q": 2}})", "", "s1"},
        {R"({"equipId": "s1", "info": {"lv": 5, "q": 2}})", "", "s1"},
        {R"({"equipId": "r1", "position": 6, "info": {"lv": 9}})", "", "r2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(role->getEquipData(json::parse(c.item), c.job)["eId"], c.row) << c.item;
    EXPECT_EQ(role->getEquipQuality(role->getEquipDataById(own("s2"))), 1);
    // The value runs from max_dam to max_dam2 over num: 10 + (20 - 10) * 50 / 100 = 15. Experience
    // beyond 100 stops at 20.
    EXPECT_EQ(role->getExpEquipData(own("s1"), 50)["max_dam"], 15);
    EXPECT_EQ(role->getExpEquipData(own("s1"), 500)["max_dam"], 20);
}

TEST_F(Belongings, StatsAreOrderedAndScaledByTheLevelCurves) {
    EXPECT_EQ(statsOf(own("s1")), "攻击 暴击 毒伤害 防御 ");
    // The ring r1 joins the stats of A and B, r2 has those of B alone. 攻击 and 护甲 change places
    // between the two, so no single fixed ranking describes the order.
    EXPECT_EQ(statsOf(own("r1")), "生命 护甲 攻击 ");
    EXPECT_EQ(statsOf(own("r2")), "攻击 护甲 ");

    Util::pluginObj.set("getLevelHP", Function([] { return 101; }));
    Util::pluginObj.set("getLVATK", Function([](double lv) { return Value::record({{"max", lv * 1.111}}); }));
    // The first pair sets the type for the whole list, so it is written 152.0; an int there would
    // cut 3.33 to 3. The val is a percentage of the curve: 101 * 1.5 = 151.5 gives 152 and 2.222 *
    // 1.5 gives 3.33, while 毒次数 follows no curve and keeps 150.
    for (const auto& [key, value] :
         {std::pair{"生命", 152.0}, {"攻击", 3.33}, {"毒伤害", 4}, {"毒次数", 150}}) {
        EXPECT_EQ(role->getEquipLevelNum({}, Value::record({{"key", key}, {"val", "150"}}), 2), value) << key;
    }
}

TEST_F(Belongings, BadgesNeedTheLevelTheGoldAndTheMaterials) {
    Util::pluginObj.set("getEquipLVMoney", Function([](int lv) { return lv * 25; }));
    Util::pluginObj.set("getSoulLevelInfo", Function([] { return Value::record({{"lv", 2}}); }));
    role->buyAndEquip("s1");
    EXPECT_FALSE(role->getIsNew());
    role->addItem("ore", 2);
    EXPECT_TRUE(role->isNewJinjie());
    // One gold less is already too little, although the two ore are still there.
    role->modifyGold(-1);
    EXPECT_FALSE(role->getIsNewEo(role->equipObj[1]));
    role->addTotalExp(10);
    EXPECT_TRUE(role->isNewUpEquip());

    role->addSoulNum("b_wolf");
    EXPECT_FALSE(role->getIsNew("b_wolf"));
    role->addSoul("b_wolf");
    EXPECT_TRUE(role->isNewUpEquip("b_wolf"));
}

using Souls = RoleTest;

TEST_F(Souls, StarsArePaidOutOfAllPiecesEverGathered) {
    role->addSoulNum("b_wolf", 35);
    EXPECT_FALSE(role->isUpStar("b_wolf"));
    EXPECT_FALSE(role->getSoul());
    role->addSoul("b_wolf");
    role->addSoul("b_wolf");
    const Value wolf = role->getSoul("b_wolf");
    // All 35 pieces stay on record and the price of the stars is subtracted on reading: 35 - 10 =
    // 25 at one star, 35 - 10 - 20 = 5 at two. The second upStar finds only 5 and changes nothing.
    EXPECT_EQ(role->getSoulNumByObj(wolf), 25);
    role->upStar("b_wolf");
    role->upStar("b_wolf");
    EXPECT_EQ(role->getSoulStar(wolf), 2);
    EXPECT_EQ(role->getSoulNumByObj(wolf), 5);

    role->addSoulNum("b_wolf", 5, true);
    role->addSoulNum("b_wolf", -3, true);
    role->addSoulNum("b_wolf", 0);
    EXPECT_EQ(wolf["num"], 32);
    role->addSoulNum("1", 30);
    role->upStar();
    EXPECT_EQ(saved(RoleInfo::saveKey)["star"], 2);
    EXPECT_EQ(role->getSoulArr().size(), 1);

    // Experience of 9 + 1 = 10 reaches level 2, and the level tip then takes the place of the
    // experience tip.
    role->addSoulExp("b_wolf", 9);
    role->addSoulExp("b_wolf", 1);
    EXPECT_THAT(tips, ElementsAre("获得:“<font color='#9AF083'>狼之魂”</font>", "伙伴：“狼”增加了9点经验！",
                                  "伙伴：“狼”等级提升到了2级！"));
    role->removeSoul("b_wolf");
    EXPECT_EQ(saved(RoleInfo::soulKey)["soulArr"].size(), 0);
}

TEST_F(Souls, AFollowerIsShownOnce) {
    role->followerInfo = json::parse(R"({"a": [{"id": "a"}], "b": [{"id": "b"}], "c": [{"id": "c"}]})");
    const Value added = hear("EVENT_ADD_FOLLOW");
    EXPECT_FALSE(role->getShowFollowerArr());
    // The unknown name is skipped and the repeated one counts once. Below, b joins through status
    // "1" and c stays out, so two events are raised in all.
    role->addFollower("a|nobody|a");
    role->setFollower(
        json::parse(R"([{"followerId": "b", "status": "1"}, {"followerId": "c", "status": "0"}])"));
    EXPECT_EQ(json::stringify(role->getShowFollowerArr()), R"([{"id":"a"},{"id":"b"}])");
    EXPECT_EQ(added.size(), 2);
}

}  // namespace
}  // namespace quorin::test
