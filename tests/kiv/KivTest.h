#pragma once

#include <filesystem>
#include <memory>

#include <gmock/gmock.h>

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "kiv/UIPlugin.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/Assets.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/Display.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::test {

using testing::ElementsAre;
using testing::IsEmpty;

/// The plugin over the sample game's layouts, on a screen of the design size, with a warrior of 345 gold
/// and 12 diamonds.
class KivTest : public EngineTest {
public:
    explicit KivTest(double width = 1280, double height = 720) : EngineTest(width, height) {
        useSampleContent();
        screen->stage()->setColor(0x6F7F8F);
        // The sound library is not loaded in these tests.
        allowErrors("没有找到Sound");
        allowErrors("声音没有找到");
        // Nor are the partners' head pictures.
        allowErrors("res/head/");
        const Value fightObj = Value::record();
        Util::pluginObj.set("getFightObj", Function([fightObj](Key key) { return fightObj[key]; }));
        role->setValue(
            json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 345, "diamond": 12})"));
        role->setEquipList(Value::list());
        // The icons of the stage "灰谷战场": a portal, one behind a condition that fails, and the stage
        // select.
        provideTable("maptubiao", json::parse(R"({
            "商城": [{"id": "商城", "con": ""}],
            "灰谷": {"id": "灰谷", "model": "门标", "name": "灰谷", "to": "灰谷战场", "s": 0.8},
            "锁着": [{"id": "锁着", "model": "门标", "name": "锁着", "to": "幽洞", "con": "等级:999"}],
            "副本": [{"id": "副本", "model": "门标", "name": "副本", "to": "副本"}]})"));
        provideLibrary("门标", "ico",
                       ClipLibrary("menbiao")
                           .picture("door", 60, 60, 0xF0722C)
                           .clip("root", ClipRecord().layer({keyframe("door")})));
    }

    /// The plugin as the loader starts it.
    Ref<UIPlugin> startPlugin() {
        const auto plugin = make<UIPlugin>();
        plugin->init(nullptr, Util::pluginObj);
        plugin->pluginInit();
        return plugin;
    }

    Ref<DisplayObject> shown(std::string_view name) const {
        return Util::findDisplayByName(screen->stage(), name);
    }
    Rect boxOf(std::string_view name) const { return shown(name)->getBounds(nullptr); }
    static void keep(std::string_view name) { savePng(screenshot(), name); }

    /// Starts a screen of the layout "伙伴招募" after the layout's file has gone, and waits until the screen
    /// has gone, with the reader's error for the missing file and none of the screen's own. Gives how often
    /// it sent close.
    template <class Screen>
    int startWithoutRecruitLayout(const Ref<Screen>& recruitScreen) {
        std::filesystem::remove(Util::applicationDirectoryPath + "/res/ui/huobanzhaomu.zmc");
        const auto closes = std::make_shared<int>(0);
        recruitScreen->addEventListener(Util::EVENT_CLOSE, [closes] { ++*closes; });
        recruitScreen->start();
        EXPECT_TRUE(advanceUntil([&] { return recruitScreen->isDispose(); }));
        EXPECT_TRUE(takeError("没有找到文件:/res/ui/huobanzhaomu.zmc"));
        return *closes;
    }

    const Ref<RoleInfo> role = RoleInfo::getInstance();
};

}  // namespace quorin::test
