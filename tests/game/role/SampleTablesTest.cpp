#include <fmt/format.h>

#include <map>

#include "game/role/RoleInfo.h"
#include "runtime/Strings.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

class SampleTables : public EngineTest {
public:
    SampleTables() {
        useSampleContent();
        role->prop = table("daojubiao.jobj");
        role->setWuqi(table("wuqizhuangbeibiao.jobj"));
    }

    static Value table(std::string_view file) {
        return ZAssetManager::getInstance()->readJson(Util::tablePath(file));
    }

    const Ref<RoleInfo> role = RoleInfo::getInstance();
};

TEST_F(SampleTables, EveryJobCanWearAndAdvanceItsFirstEquipment) {
    for (const std::string job : {"1", "2", "3"}) {
        SCOPED_TRACE(job);
        role->receUserLevelInfo(table("renwushujubiao.jobj")[Util::getJobName(job)]);
        role->setValue(Value::record({{"job", job}, {"totalExp", 50}}));
        role->setEquipList(Value::list());
        EXPECT_EQ(role->level(), 3);
        EXPECT_TRUE(role->getGidFromModel(job));

        const Value start = table("youxichushihua.jobj")["Sheet1"][Util::getJobName(job)][0];
        for (const std::string& id : text::split(start["equip"].str() + "|ring_fire", "|"))
            role->buyAndEquip(id);
        EXPECT_EQ(role->equipObj.size(), role->equip().size());
        EXPECT_TRUE(role->weaponLook().par);
        for (const Value& worn : role->equipObj.items()) {
            EXPECT_TRUE(role->getEquipNumArr(worn));
            const Value materials = role->getEquipProp2(worn["position"].toInt(), job, 5);
            EXPECT_TRUE(materials);
            for (const auto& [itemId, count] : materials.entries()) EXPECT_TRUE(role->prop[itemId]);
        }
    }
}

// What names nothing is an error in the log, which fails the test.
TEST_F(SampleTables, ItemsAndDropListsNameOnlyWhatExists) {
    role->setValue(Value::record({{"job", 1}}));
    for (const Value& item : role->prop.items()) RoleInfo::getSkillContent(item["skillID"].str());

    int rows = 0;
    for (const auto name : {"野兽掉落", "关卡奖励", "新手礼包", "召唤一次", "召唤十次", "召唤十次必掉"}) {
        role->getPropGroup(name, [&](const Value& drops) {
            role->getParr(drops);
            rows += drops.size() > 0;
        });
    }
    EXPECT_TRUE(advanceUntil([&] { return rows == 6; }));
    EXPECT_GT(role->getSoulArr().size(), 0);
}

// The brawlers of the colosseum's hall shout in bubbles of their own, and only one bubble that is not kept
// shows at a time: every line that the hall's people say is kept, or a shout would close it while the talk
// still waits for the tap after it.
TEST_F(SampleTables, EveryLineOfTheColosseumHallsPeopleIsKept) {
    for (const auto name : {"jingjichangguanliyuan", "laobing"}) {
        SCOPED_TRACE(name);
        const Value entries = table(fmt::format("talk/0_talk_{}.jobj", name));
        ASSERT_TRUE(entries.isList());
        for (const Value& entry : entries.items()) {
            for (const Value& line : entry["arr"].items())
                EXPECT_TRUE(line.opt("isKeep").isPresent()) << line.opt("cont").str();
        }
    }
}

// The altar, the contract book and the recruitment show a partner by its name, so no two may share one.
TEST_F(SampleTables, EveryPartnerHasANameOfItsOwn) {
    std::map<std::string, std::string> owners;
    for (const Value& soul : role->getAllSoulArr().items()) {
        const std::string id = soul["id"].str();
        const std::string name = soul["name"].str();
        const auto [owner, isNew] = owners.emplace(name, id);
        EXPECT_TRUE(isNew) << id << " and " << owner->second << " are both named " << name;
    }
    EXPECT_GT(owners.size(), 30u);
}

// A partner's screen shows its description in the box 伙伴介绍, which stands empty without one. The souls of
// type 3 are the heroes' own.
TEST_F(SampleTables, EveryPartnerIsDescribed) {
    for (const Value& soul : role->getAllSoulArr().items())
        if (soul.opt("type").toInt() != 3)
            EXPECT_NE(soul.opt("description").str(), "") << soul["id"].str() << " " << soul["name"].str();
}

}  // namespace
}  // namespace quorin::test
