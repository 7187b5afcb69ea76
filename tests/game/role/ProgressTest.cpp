/*
 * Checks the role's progress: level and experience, balances, stamina, the name and skills. The
 * level is derived from total experience, stamina from the time passed, and a name change waits
 * for the server's answer. The tests act through RoleInfo and compare its getters with the events,
 * tips and saved data that each change leaves behind.
 */
#include "RoleTest.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using Progress = RoleTest;

TEST_F(Progress, LevelFollowsFromTheTotalOfExperience) {
    const struct {
        double total;
        // Level 2 begins at 10 and level 3 at 50, and curExp counts from the level's start: 49 -
        // 10 = 39, 200 - 50 = 150.
        int level, curExp;
    } cases[] = {{0, 1, 0}, {10, 2, 0}, {49, 2, 39}, {200, 3, 150}};
    for (const auto& c : cases) {
        role->setTotalExp(c.total);
        EXPECT_EQ(role->level(), c.level) << c.total;
        EXPECT_EQ(role->curExp(), c.curExp) << c.total;
    }
    role->addTotalExp(-500);
    EXPECT_EQ(role->getTotalExp(), 0);

    // The level of 40 in the data is ignored, since 12 experience means level 2. The empty title
    // gives way to the one that belongs to job 2.
    role->setValue(json::parse(R"({"exp": 12, "level": 40, "job": 2, "title": ""})"));
    EXPECT_EQ(role->level(), 2);
    EXPECT_FALSE(role->getSrcObj().has("exp"));
    EXPECT_EQ(role->title(), "见习刺客");
}

TEST_F(Progress, ANewLevelIsAnnouncedOnceAndHeals) {
    const Value levels = hear(RoleInfo::EVENT_LEVELUP);
    double healed = 0;
    Util::pluginObj.set("modifyRoleHP", Function([&](double share) { healed += share; }));
    // Sixty points pass level 2 and reach 3 at once, with a single event and a single heal. The
    // total of 72.5 reads as 72, and setting the same data again must not announce the level once
    // more.
    role->addExpLogic(60);
    role->addExpLogic(12.5);
    role->setValue(role->getSrcObj());

    EXPECT_EQ(levels.toText(), "3");
    EXPECT_EQ(healed, 1);
    EXPECT_EQ(role->getTotalExp(), 72);
    EXPECT_THAT(tips, ElementsAre("人物等级提升到了3级！", "人物增加了12.5点经验！"));
}

TEST_F(Progress, ANewRolesFirstExperienceAnnouncesItsLevelWithoutALevelUp) {
    const Value levels = hear(RoleInfo::EVENT_LEVELUP);
    role->addExpLogic(4);
    EXPECT_EQ(levels.toText(), "1") << "no level was announced yet";
    EXPECT_EQ(SaveLogic::getInstance()->getObject("user_level"), 1);
    // The sum 4 + 2 + 4 reaches exactly 10, the start of level 2.
    role->addExpLogic(2);
    role->addExpLogic(4);
    EXPECT_EQ(levels.toText(), "1,2");
    EXPECT_THAT(tips, ElementsAre("人物增加了4点经验！", "人物增加了2点经验！", "人物等级提升到了2级！"));
}

TEST_F(Progress, BalancesNeitherGoIntoDebtNorWrap) {
    EXPECT_FALSE(role->modifyGold(-1001));
    // INT32_MIN has no positive counterpart in 32 bits, so it tests that the debt check does not
    // overflow. Adding INT32_MAX to the 10 diamonds held must stop at the maximum.
    EXPECT_FALSE(role->modifyDiamond(INT32_MIN));
    role->modifyDiamond(INT32_MAX);
    EXPECT_EQ(role->diamond(), INT32_MAX);
    // Reputation, unlike the other balances here, may fall below zero.
    role->modifyReputation(-5);
    EXPECT_EQ(role->reputation(), -5);
    role->modifyExpendNum("徽章", 1);
    role->modifyExpendNum("徽章", -3);
    EXPECT_EQ(role->getExpendNum("徽章"), 0);

    // A listener that throws must not undo the payment: the call still reports success, and the
    // balance of 0 is saved.
    role->addEventListener(RoleInfo::EVENT_DATA_CHANGE, [] { throw std::runtime_error("deaf"); });
    const Value byName = Value(ClassInfo::findShort("RoleInfo"))["getInstance"]();
    EXPECT_TRUE(byName["modifyGold"](-1000).truthy());
    EXPECT_TRUE(takeError("EVENT_DATA_CHANGE_ERR:"));
    EXPECT_EQ(saved(RoleInfo::saveKey)["gold"], 0);
}

TEST_F(Progress, StaminaRecoversAndIsSaved) {
    Util::staticObj.set("powerRecoverTime", "1000");
    EXPECT_EQ(role->power(), 100);
    role->getSrcObj().remove("powerTime");
    // The text holds the value and the time it was valid. At one point per 1000 ms, 3500 ms give
    // three whole points: 90 + 3 = 93.
    role->getSrcObj().set("power", fmt::format("90,{}", Value(ZSetTimeout::getNow() - 3500)));
    EXPECT_EQ(role->power(), 93);

    role->modifyPower(-5);
    EXPECT_EQ(saved(RoleInfo::saveKey)["power"], 88);
    // A gift may exceed 100: 88 + 30 = 118. Recovery adds nothing above that, so five more seconds
    // leave it unchanged.
    role->modifyPower(30);
    advance(5000);
    EXPECT_EQ(role->power(), 118);
}

TEST_F(Progress, TheNameChangesOnlyWhenTheServerAgrees) {
    int answers = 0;
    // The name is already 阿灰, so no request is sent, yet the callback runs. The refused request
    // below answers as well, which makes two.
    role->setRoleName("阿灰", [&] { ++answers; });
    EXPECT_TRUE(server->requests.empty());
    role->setRoleName("小烬", [&] { ++answers; });
    server->refuse();
    EXPECT_EQ(role->roleName(), "阿灰");
    role->setRoleName("小烬");
    EXPECT_EQ(server->answer()["data"]["roleName"], "小烬");
    EXPECT_EQ(role->roleName(), "小烬");
    EXPECT_EQ(answers, 2);

    // The answer to an unchanged name is given at once; its failure goes to the trace output only.
    role->setRoleName("小烬", [] { throw std::runtime_error("坏了"); });
    EXPECT_EQ(logged("setRoleNameErr:坏了"), 1);
    EXPECT_TRUE(takeErrors().empty());
}

class Skills : public RoleTest {
public:
    Skills() {
        provideTable("jinengbiao", json::parse(R"({
            "技能功能": {"f": [{"var": "a"}, {"var": "b"}], "g": [{"var": "c"}]}, "技能": {"s": [{"buffer": "f|g"}]},
            "技能动作": {"cut": [{}], "aura": [{"con": "无动作", "order": "1"}], "ward": [{"con": "无动作", "order": "1"}]},
            "技能书": [{"job": "1", "arr": [{"arr": [{"id": "cut", "point": 0, "skillNum": "atk:10-60;cd:3;dps:1-2"}]}]}]})"));
    }
};

TEST_F(Skills, EffectRowsComeLastFirst) {
    std::string order;
    // In reading order the rows are c from g, then a, b and c through the buffer of s. Reversed
    // they give cbac, and the unknown ID only reports an error.
    for (const Value& row : RoleInfo::getSkillContent("g|nothing|s").items()) order += row["var"].str();
    EXPECT_EQ(order, "cbac");
    EXPECT_TRUE(takeError("没有找到技能ID为:“nothing”的技能"));
}

TEST_F(Skills, LevelsCostPointsAndScaleTheEffect) {
    role->modifySkillPoint(12);
    role->learnSkill("cut", 4);
    EXPECT_EQ(role->skillPoint(), 12 + 1 - (5 + 3));
    role->learnSkill("cut", 25);
    EXPECT_EQ(role->skillPoint(), 0);
    // The value 35 lies halfway along the range 10-60. Neither cd, which has no range, nor the dps
    // text 1-2 is scaled, even at level 50.
    EXPECT_EQ(role->getFightData()["skill"]["cut"]["effect"]["atk"], 35);
    EXPECT_EQ(role->getSkillEffect("cut", 50)["cd"], 3);
    EXPECT_EQ(role->getSkillEffect("cut", 50)["dps"], "1-2");

    // The skill is not erased but returns to level 1, and 12 of the 13 points come back.
    role->removeSkill("cut", false);
    EXPECT_EQ(json::stringify(saved(RoleInfo::saveSkillKey)),
              R"({"skillPoint":12,"skill":{"cut":{"lv":1}}})");
}

TEST_F(Skills, OnlyASkillInItsSlotIsInUse) {
    // Both skills belong to slot 1. Aura is learned first and holds it, so ward is known but not
    // in use.
    role->learnSkill("aura", 1);
    role->learnSkill("ward", 1);
    // The condition comes in two notations, as text and as a record, and both must be understood.
    // The daoguang entry is left out of the result whichever skill is in use.
    const Value clip = json::parse(R"({"effects": {"0": [{"libName": "daoguang"}, {"libName": "dust"}],
        "1": [{"libName": "glow", "p": {"showCon": "技能:aura"}}, {"libName": "shield", "p": {"showCon": {"技能": "ward"}}},
              {"libName": "dust", "p": {"showCon": "技能:无技能"}}]}})");
    const auto shown = [&] {
        std::string models;
        for (const Value& lib : role->checkSkillEffectLoad(clip, role->getSkill(), true).items()) {
            models += lib["model"].str() + " ";
        }
        return models;
    };
    EXPECT_EQ(shown(), "dust glow ");

    role->equipSkill("ward", "1");
    EXPECT_EQ(shown(), "dust shield ");
    // The role's data object lists only the skill in use, while getSkill still knows both.
    EXPECT_THAT(role->getObject()["skill"].as<Record>()->keys(), ElementsAre("ward"));
    EXPECT_EQ(role->getSkill().size(), 2);
}

}  // namespace
}  // namespace quorin::test
