#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::test {

/// A warrior of the sample game, whose scene changes go through the real switcher and builder: the town
/// 无明之城, the world map 大地图 and the fight scenes 灰谷林 and 幽洞 of the sample's map table.
class StageTest : public EngineTest {
public:
    StageTest() : EngineTest(1280, 720) {
        useSampleContent();
        // The sample's heroes call for sounds that only the full game's sound plugin plays.
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        Util::httpConnect = server;
        role->receUserLevelInfo(json::parse(R"({"1": [{"exp": 10}], "2": [{"exp": 400}]})"));
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000})"));
        role->setEquipList(Value::list());
        // A role that has logged in keeps its mission states in its tag object.
        role->setTagObj(Value::record());
        switcher->currGameStageInfo = Value::record();
        switcher->addEventListener(ShowCurrScriptLogic::EVENT_TURN_STAGE, [this] { ++teardowns; });
        switcher->addEventListener(
            ShowCurrScriptLogic::EVENT_START,
            [this](const Value&, const Value& uiType) { starts.push_back(uiType.str()); });
    }

    /// Switches, and waits until the entry of the stage has ended.
    bool enter(const MaybeText& sceneID, const MaybeText& warID = {}) {
        const size_t before = starts.size();
        switcher->parse(sceneID, warID);
        return advanceUntil([&] { return starts.size() > before; }, 20'000);
    }
    static Ref<ShowStageLogic> stage() { return ShowStageLogic::instance; }

    const Ref<FakeServer> server = make<FakeServer>();
    const Ref<RoleInfo> role = RoleInfo::getInstance();
    const Ref<ShowCurrScriptLogic> switcher = ShowCurrScriptLogic::getInstance();
    int teardowns = 0;
    /// The UI types of the stages whose entry ended.
    std::vector<std::string> starts;
};

}  // namespace quorin::test
