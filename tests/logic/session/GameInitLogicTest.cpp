#include "logic/session/GameInitLogic.h"

#include "logic/stage/ShowCurrScriptLogic.h"

#include "../../game/role/RoleTest.h"

namespace quorin::test {
namespace {

class GameInitLogicTest : public RoleTest {
public:
    GameInitLogicTest() {
        // What the session driver installs for a role that has no stage yet; the fight bag is kept in it.
        ShowCurrScriptLogic::getInstance()->currGameStageInfo = Value::record();
        // No content: the first scene, which the grant enters, cannot be found.
        allowErrors("加载资源错误");
        role->prop = json::parse(R"({"potion": {"type": 4, "money": 9}, "notes": {"type": 1, "money": 9}})");
        role->setWuqi(json::parse(R"({"sword": {"id": "sword", "position": 1, "money": 50, "job": "1"}})"));
    }
    void grant(std::string_view rows) {
        provideTable("youxichushihua", Value::record({{"Sheet1", json::parse(rows)}}));
        GameInitLogic::getInstance()->show();
        advance(200);
    }
};

TEST_F(GameInitLogicTest, GrantsTheRowOfTheJobFreeOfChargeAndWhatIsOwnedOnlyOnce) {
    grant(R"({"战士": [{"beibao": 40, "coin": 5, "exp": 12, "skillPoint": 3, "prop": "notes|potion:3",
                       "equip": "sword|unknown", "skill": "cut"}]})");
    EXPECT_EQ(role->maxBeibaoNum(), 40);
    EXPECT_EQ(role->gold(), 1005);
    EXPECT_EQ(role->level(), 2);
    EXPECT_EQ(json::stringify(role->item()), R"([{"itemId":"notes","num":1},{"itemId":"potion","num":3}])");
    EXPECT_EQ(json::stringify(role->getEquipItem()), R"({"1":{"itemId":"potion"}})");
    EXPECT_EQ(role->equipObj[1]["equipId"], "sword");
    EXPECT_EQ(role->getSkillObjById("cut")["lv"], 1);
    // The first star takes its price out of the pieces.
    EXPECT_EQ(role->getSoulNumByObj(), 20 - 10);

    GameInitLogic::getInstance()->show();
    EXPECT_EQ(role->gold(), 1010);
    EXPECT_EQ(role->equip().size(), 1);
    EXPECT_EQ(role->getSoulNumByObj(), 20 - 10);
}

TEST_F(GameInitLogicTest, AJobWithoutARowGetsNothing) {
    grant(R"({"法师": [{"coin": 5}]})");
    EXPECT_EQ(role->gold(), 1000);
    EXPECT_EQ(role->getSoulNumByObj(), 0);
}

}  // namespace
}  // namespace quorin::test
