#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "logic/mission/MissionRows.h"
#include "runtime/Strings.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using namespace missionrows;

class SampleMissions : public EngineTest {
public:
    SampleMissions() { useSampleContent(); }

    static Value table(std::string_view file) {
        return ZAssetManager::getInstance()->readJson(Util::tablePath(file));
    }
};

// A won fight finishes a row of its stage whatever its kill counters read, so a kill target that the
// stage's waves do not bring, or bring fewer of, tells the player of kills that the pay never waited for.
TEST_F(SampleMissions, KillTargetsAreBroughtByTheWavesOfTheirStage) {
    const Value waves = table("guaiwuNPCbiao.jobj")["怪物组"];
    const Value missions = table("renwubiao.jobj")["任务表"];
    int targets = 0;
    for (const Value& rows : recordValues(missions)) {
        for (const Value& row : listItems(rows)) {
            for (const Item& item : items(row.opt("autoFin"))) {
                if (item.key != "怪物") continue;
                const std::string stage = row.opt("stageId").str();
                SCOPED_TRACE(row["id"].str() + " at " + stage);
                std::map<std::string, int> brought;
                for (const Value& wave : listItems(waves.opt(Key(stage))))
                    brought[wave["monsterId"].str()] += wave.opt("num").intOr(1);
                const auto [monster, count] = idAndCount(item.value);
                EXPECT_GE(brought[monster], count) << monster;
                ++targets;
            }
        }
    }
    EXPECT_GE(targets, 3);
}

// The mission book lists `showReward` in place of the reward. What it lists beyond the row's own pay must
// come by another way, named here: the skill book of the hunter's gift, which follows his hand-in.
TEST_F(SampleMissions, TheBookPromisesOnlyWhatIsPaid) {
    const std::set<std::pair<std::string, std::string>> grantedElsewhere = {{"回报老猎人", "i:技能之书,1"}};
    int promises = 0;
    for (const Value& rows : recordValues(table("renwubiao.jobj")["任务表"])) {
        for (const Value& row : listItems(rows)) {
            if (row.opt("showReward").isAbsent()) continue;
            const std::vector<std::string> paid = text::split(row.opt("reward").str(), ";");
            for (const std::string& shown : text::split(row["showReward"].str(), ";")) {
                if (std::ranges::find(paid, shown) != paid.end()) continue;
                EXPECT_TRUE(grantedElsewhere.contains({row["id"].str(), shown}))
                    << row["id"].str() << ": " << shown;
                ++promises;
            }
        }
    }
    EXPECT_EQ(promises, 1);
}

}  // namespace
}  // namespace quorin::test
