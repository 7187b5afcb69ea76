#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "hitcheck/GameHitCheck.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "runtime/codec/Json.h"
#include "support/Pixels.h"
#include "support/engine/EngineTest.h"
#include "support/engine/FakeServer.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {

/// A warrior with 1000 gold and 10 diamonds enters a fight stage of the sample game: its scene, its hero
/// followed by the camera, and its waves from the sample's monster table, set up as the stage builder does.
class FightStageTest : public EngineTest {
public:
    FightStageTest() : EngineTest(1280, 720) {
        useSampleContent();
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        allowErrors("交钱");
        Util::httpConnect = server;
        role->receUserLevelInfo(
            json::parse(R"({"1": [{"exp": 10}], "2": [{"exp": 400}], "3": [{"exp": 900}]})"));
        role->setValue(
            json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰", "gold": 1000, "diamond": 10})"));
        role->setEquipList(Value::list());
        // A role that has logged in keeps its mission states in its tag object.
        role->setTagObj(Value::record());
    }

    static Value library(std::string_view name, std::string_view folder) {
        Value loaded;
        ZAssetManager::load(name, folder, Function([&](const Value& lib) { loaded = lib; }));
        EXPECT_TRUE(advanceUntil([&] { return !loaded.isUndefined(); })) << name;
        return loaded;
    }

    /// The stage record of a war of the sample whose scene id is its war id.
    static Value war(std::string_view warID) {
        return Value::record({{"warID", warID}, {"sceneID", warID}, {"uiType", "4"}, {"group", "1"}});
    }

    /// Builds the scene, places the hero and prepares, loads and starts the fight.
    void enter(const Value& stage, std::string_view scene = "灰谷战场") {
        world = make<ZWorld>(library(scene, "stage"));
        world->noAutoCameraScaleMove = true;
        world->isTouchEventIn = true;
        world->flushDepthEnable = true;
        root->addChildAt(world, 0);
        world->addAllAutoCameraScale();
        world->hitCheck = make<GameHitCheck>(world);
        hero = Util::newPerson(library("守夜人", "person")).as<BasicPerson>();
        hero->name = "user";
        hero->setX(200);
        world->addPerson(hero, 1);
        world->flushDepth();
        // As the stage builder places the hero: the camera follows him, and he keeps to the scene's borders.
        hero->follow(0.2, 2, true);
        role->setUser(hero);

        const auto stages = ShowStageLogic::getInstance();
        stages->stageObj = stage;
        stages->uiType = stage["uiType"].str();
        stages->user = hero;
        stages->zw = world;
        Util::uiType = stages->uiType;

        fight = ParseMosterLogic::getInstance();
        const Value models = Value::list();
        bool isPrepared = false;
        fight->initLoad(stage, models, [&] { isPrepared = true; });
        ASSERT_TRUE(advanceUntil([&] { return isPrepared; }));
        for (const Value& model : models.items()) library(model["model"].str(), model["dir"].str());
        fight->init();
        fight->unhold();
        fight->start();
    }

    /// The living foes in the world.
    std::vector<Ref<BasicPerson>> foes() const {
        std::vector<Ref<BasicPerson>> found;
        for (const auto& person : world->persons) {
            if (person && !person->isDie && !person->isDispose() && person->group() != "-1")
                found.push_back(person);
        }
        return found;
    }

    /// The fallen that are still to be seen.
    std::vector<Ref<BasicPerson>> corpses() const {
        std::vector<Ref<BasicPerson>> found;
        for (const auto& person : world->persons)
            if (person && person->isDie && !person->isDispose()) found.push_back(person);
        return found;
    }

    /// Strikes down every foe present, and lets the fight take it in.
    void killAll() {
        for (const auto& foe : foes()) foe->modifyHP(-foe->hp - 1);
        advance(800);
    }

    /// Beats whatever the section brings until it is cleared; the most foes that stood at once.
    int fightSection(int rounds = 12) {
        int most = 0;
        for (int round = 0; round < rounds; ++round) {
            (void)advanceUntil([&] { return !foes().empty() || fight->isClearMoster; }, 3000);
            if (fight->isClearMoster && foes().empty()) break;
            advance(300);
            most = std::max(most, static_cast<int>(foes().size()));
            killAll();
        }
        return most;
    }

    /// The hero walks on to `x`; the camera follows.
    void walkTo(double x) {
        hero->setX(x);
        world->flushCamera();
        advance(1500);
    }

    const Ref<FakeServer> server = make<FakeServer>();
    const Ref<RoleInfo> role = RoleInfo::getInstance();
    Ref<ZWorld> world;
    Ref<BasicPerson> hero;
    Ref<ParseMosterLogic> fight;
};

}  // namespace quorin::test
