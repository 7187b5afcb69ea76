#pragma once

#include <vector>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZFightUI.h"
#include "game/world/WorldFixture.h"
#include "runtime/codec/Json.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"

namespace quorin::test {

/// The sample's fight stage with the night watch as the player's hero, a foe to drop things, the effect
/// and sound libraries loaded as the stage loads them, and the HUD's coins and the tips counted.
class RewardTest : public WorldTest {
public:
    RewardTest() {
        Util::uiType = "1";
        effectLib = library("effect", "other");
        soundLib = library("SoundLib", "sound");
        makeWorld();
        const auto role = RoleInfo::getInstance();
        role->prop = table("daojubiao.jobj");
        role->setWuqi(table("wuqizhuangbeibiao.jobj"));
        role->receUserLevelInfo(table("renwushujubiao.jobj")[Util::getJobName("1")]);
        role->setValue(Value::record({{"job", "1"}, {"totalExp", 0}}));
        role->setEquipList(Value::list());
        Util::pluginObj.set("addMoneyTip",
                            Function([this](const Value& num) { hudCoins.push_back(num.toInt()); }));
        Util::pluginObj.set("uiTip", Function([this](const Value& text) { tips.push_back(text.str()); }));
        ZFightUI::instance = make<ZFightUI>();
        hero = watchman(300);
        role->setUser(hero);
        foe = watchman(700, 1, "2");
        advance(100);
    }

    static Value table(std::string_view file) {
        return ZAssetManager::getInstance()->readJson(Util::tablePath(file));
    }

    int hudTotal() const {
        int total = 0;
        for (const int coin : hudCoins) total += coin;
        return total;
    }

    /// The displays of that class in the foe's lane layer and its other children.
    template <class T>
    std::vector<Ref<T>> inLayer() const {
        std::vector<Ref<T>> found;
        if (const auto layer = foe->getTopParent())
            for (const auto& child : layer->children())
                if (const auto one = child.as<T>()) found.push_back(one);
        return found;
    }

    Value effectLib;
    Value soundLib;
    Ref<BasicPerson> hero;
    Ref<BasicPerson> foe;
    std::vector<int> hudCoins;
    std::vector<std::string> tips;
};

}  // namespace quorin::test
