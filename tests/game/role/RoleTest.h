#pragma once

#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/Assets.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/State.h"

namespace quorin::test {

/// A warrior with 1000 gold and 10 diamonds, in a game of three levels.
class RoleTest : public EngineTest {
public:
    RoleTest() {
        // Paying plays a sound, and there is no sound library.
        allowErrors("交钱");
        allowErrors("没有找到Sound");
        Util::httpConnect = server;
        Util::pluginObj.set("uiTip", Function([this](const std::string& tip) { tips.push_back(tip); }));
        const Value fightObj = Value::record();
        Util::pluginObj.set("getFightObj", Function([fightObj](Key key) { return fightObj[key]; }));
        Util::pluginObj.set("setFightObj",
                            Function([fightObj](Key key, Value val) { fightObj.set(key, val); }));
        for (int step = 1; step <= 5; ++step) Util::staticObj.set(fmt::format("星级{}", step), step * 10);
        provideTable("guaiwuNPCbiao", json::parse(R"({"怪物表": {
            "b_hero": [{"id": "b_hero", "model": "1"}], "rat": [{"id": "rat", "model": "rat"}],
            "b_wolf": [{"id": "b_wolf", "model": "wolf", "name": "狼", "quality": 2, "job": "1"}]}})"));

        role->receUserLevelInfo(
            json::parse(R"({"1": [{"exp": 10}], "2": [{"exp": 40}], "3": [{"exp": 90}]})"));
        role->setValue(
            json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000, "diamond": 10})"));
        role->setEquipList(Value::list());
    }

    /// The list to which the datum of each such event is added.
    Value hear(Key type) const {
        const Value heard = Value::list();
        role->addEventListener(type, [heard](const Event& event) { heard.push(event.data); });
        return heard;
    }

    /// What the device holds under a key, once the waiting saves are done.
    Value saved(Key key) {
        advance(RoleInfo::kSaveDelayMs + 20);
        return SaveLogic::getInstance()->readFromSql(key.view());
    }

    const Ref<FakeServer> server = make<FakeServer>();
    const Ref<RoleInfo> role = RoleInfo::getInstance();
    std::vector<std::string> tips;
};

}  // namespace quorin::test
