#include <gmock/gmock.h>

#include <filesystem>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorldContent.h"
#include "movie/particle/ZParticle.h"
#include "movie/script/ExecZScript.h"
#include "platform/storage/File.h"
#include "platform/storage/Folders.h"
#include "runtime/ClassInfo.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/Assets.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

/// A monster of a known width, whose fight data take the row as it is.
class Monster : public ZGameSprite {
public:
    static constexpr double kWidth = 80;
    double width() const override { return kWidth; }
};

const auto kMonsterClass = defineClass<Monster, ZGameSprite>("test.Monster")
                               .factory(Function([](const Value& libObj, std::string_view mcName,
                                                    const Value& initObj) -> Ref<ZGameSprite> {
                                   return make<Monster>(libObj, mcName, 1, false, false, kNaN, initObj);
                               }));

/// Hosts of clip scripts, on actors and on a plain clip, in a world.
class Operations : public ActorTest {
public:
    /// The monsters "wolf" and "bat" of the monster table, whose libraries are read from files, so that
    /// their loads take a while. Each spawned monster is noted with its table id.
    void writeMonsters() {
        const Value sheet = Value::record();
        for (const char* id : {"wolf", "bat"}) {
            const auto clip = ActorClip::standard().property("className", "test.Monster");
            writeLibrary(id, "person", Value(actorLibrary(clip, id)));
            const Value row = Value::record({{"id", id}, {"model", id}, {"hp", 100}, {"group", "2"}});
            row.set("fightInit",
                    Function([this](const Ref<ZGameSprite>& monster) { spawned.push_back(monster); }));
            sheet.set(id, Value::list({row}));
        }
        provideTable("guaiwuNPCbiao", Value::record({{"怪物表", sheet}}));
    }

    Ref<ExecZScript> hostOf(const Ref<DisplayObject>& clip) { return make<ExecZScript>(clip); }

    /// The ids of the spawned monsters, and on which side of the camera each stands.
    std::vector<std::string> spawnedSides() const {
        std::vector<std::string> sides;
        for (const auto& monster : spawned)
            sides.push_back(fmt::format("{}{}", monster->fightData()["id"].str(), sideOf(monster)));
        return sides;
    }

    /// "<" just outside the camera's left edge, ">" just outside its right edge.
    std::string sideOf(const Ref<ZGameSprite>& monster) const {
        if (monster->x() == world->getCameraLeft() - Monster::kWidth) return "<";
        if (monster->x() == world->getCameraRight() + Monster::kWidth) return ">";
        return "?";
    }

    std::vector<Ref<ZGameSprite>> spawned;
};

// Two calls whose loads overlap each spawn their own monsters, once, on their own side.
TEST_F(Operations, ReinforcementsOfOverlappingCallsKeepTheirOwnRowsAndSide) {
    writeMonsters();
    const auto scene = hostOf(make<ZClip>());
    const auto fighter = addFighter();
    const auto actorHost = hostOf(fighter);

    scene->createPersons("wolf", 2);
    actorHost->createPersons("bat", 1);
    EXPECT_TRUE(spawned.empty());
    // The caller may go while its monsters' libraries load: they come all the same.
    fighter->dispose();
    ASSERT_TRUE(advanceUntil([&] { return spawned.size() >= 3; }));
    advance(1000);

    // The scene calls at the camera's right edge; a fighter facing right calls behind it, at the left.
    EXPECT_THAT(spawnedSides(), UnorderedElementsAre("wolf>", "wolf>", "bat<"));
    for (const auto& monster : spawned) EXPECT_EQ(monster->fightData()["group"], "2");
}

TEST_F(Operations, AFighterCallsFewerWhileItsSideIsStrong) {
    writeMonsters();
    // Placing a fighter lists it among the world's persons.
    const auto caller = addFighter();
    addFighter();
    addFighter();
    ASSERT_EQ(world->persons.size(), 3u);

    hostOf(caller)->createPersons("wolf", 3);
    ASSERT_TRUE(advanceUntil([&] { return !spawned.empty(); }));
    advance(1000);
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(sideOf(spawned[0]), "<");

    // A side that fills the call spawns nothing, and so does an id that the table lacks.
    addFighter();
    hostOf(caller)->createPersons("wolf", 3);
    hostOf(make<ZClip>())->createPersons("nobody", 3);
    advance(2000);
    EXPECT_EQ(spawned.size(), 1u);

    ZWorld::instance = nullptr;
    hostOf(make<ZClip>())->createPersons("wolf", 3);
    advance(2000);
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(Operations, AlliesComeToTheCallersSideWithinTheirDelay) {
    const auto host = addFighter(ActorClip::standard(), 350);
    host->setFightData(json::parse(R"({"lv": 5, "maxHP": 1000, "maxAtk": 50, "minAtk": 40, "group": "3"})"));
    host->setGroup("3");
    host->assignLine(2);
    host->isAutoSkip = true;
    host->isCheckWorldBorder = false;
    writeCacheFile(Util::tablePath("actor_AI.jobj"), "{}");

    hostOf(host)->addPersons("root", 2, nullptr, 500);
    EXPECT_EQ(world->persons.size(), 1u);
    advance(501);
    ASSERT_EQ(world->persons.size(), 3u);
    for (const auto& ally : std::vector(world->persons.begin() + 1, world->persons.end())) {
        EXPECT_EQ(ally->prop_user, host);
        EXPECT_EQ(ally->x(), 350);
        EXPECT_EQ(ally->line(), 2);
        EXPECT_EQ(ally->group(), "3");
        EXPECT_TRUE(ally->isAutoSkip);
        EXPECT_FALSE(ally->isCheckWorldBorder);
        EXPECT_DOUBLE_EQ(ally->numScale, 0.1);
        // The library's own AI table, which lies in the writable folder.
        EXPECT_EQ(ally->getAi()->aimodel, "actor_AI");
        EXPECT_TRUE(ally->getAi()->isStart);
    }

    // A host that is gone before its allies come, a library that is not loaded, and a host that is no actor,
    // bring nobody.
    const auto gone = addFighter();
    gone->setFightData(json::parse(R"({"lv": 5, "maxHP": 1000})"));
    hostOf(gone)->addPersons("root", 1, nullptr, 50);
    gone->dispose();
    std::erase(world->persons, gone);
    hostOf(host)->addPersons("root", 1, "no_such_library", 0);
    hostOf(make<ZClip>())->addPersons("root", 1, nullptr, 0);
    advance(100);
    EXPECT_EQ(world->persons.size(), 3u);
    EXPECT_EQ(logged("召唤者"), 0);
}

TEST_F(Operations, ForwardIsWhereTheActorFaces) {
    Util::powerScale = 1;
    const auto actor = addActor(ActorClip::standard(), 300);
    hostOf(actor)->move(10);
    EXPECT_EQ(actor->x(), 310);

    Util::powerScale = 0.5;
    hostOf(actor)->move(-10);
    EXPECT_EQ(actor->x(), 305);
}

// A frame script of frame 0 runs while its actor is still being made, before anything places it.
TEST_F(Operations, ARippleFromAnActorThatIsNotPlacedYetIsPassedOver) {
    world->zwc = world->addNew<ZWorldContent>(world);
    const auto actor = make<ZGameSprite>(Value(actorLibrary(ActorClip::standard().at(
        "scriptObj2", "待机", 0, "function onStart(){ exec.playSoundWaveEffect(); }"))));
    EXPECT_EQ(logged("出错"), 0);
    EXPECT_FALSE(Util::isPauseing());

    // Once it stands in the world, the ripple goes out from it and holds the game for a while.
    place(actor);
    hostOf(actor)->playSoundWaveEffect({}, 1, 100);
    EXPECT_TRUE(Util::isPauseing());
    advance(150);
    EXPECT_FALSE(Util::isPauseing());
}

TEST_F(Operations, BloodColour) {
    const auto actor = addActor();
    const auto exec = hostOf(actor);
    EXPECT_EQ(exec->getBloodColor(), 0xFF0000);
    EXPECT_TRUE(isNaN(exec->getBloodColor(addActor(ActorClip::standard().property("ab", 1)))));
    EXPECT_EQ(exec->getBloodColor(addActor(ActorClip::standard().property("bc_col", 0x00FF00))), 0x00FF00);

    Util::skewtype = "hexie";
    EXPECT_EQ(exec->getBloodColor(), 0xFFFFFF);
}

TEST_F(Operations, AFallingShowerOverTheScreen) {
    const auto exec = hostOf(addActor());
    exec->stageParticle("光点", "飘落");
    ASSERT_GT(Util::root()->numChildren(), 0);
    const auto shower = Util::root()->getChildAt(Util::root()->numChildren() - 1).as<ZParticle>();
    ASSERT_TRUE(shower);
    const Value config = shower->pobj();
    struct Expected {
        Key key;
        double value;
    };
    const Expected expected[] = {{"smax", 0.5},
                                 {"smin", 0.25},
                                 {"lmin", 4000},
                                 {"lmax", 6000},
                                 {"gmin", 1},
                                 {"gmax", 1.5},
                                 {"minf", 250},
                                 {"maxf", 500},
                                 {"num", 10},
                                 {"fmin", 0.7},
                                 {"rmax", 6.283185307179586}};
    for (const auto& [key, value] : expected) EXPECT_DOUBLE_EQ(config[key].toNumber(), value) << key.view();
    EXPECT_EQ(config["xnmax"], Util::stageW);
    EXPECT_EQ(config["textures"], "光点");

    const int shown = Util::root()->numChildren();
    exec->stageParticle("光点", "上升");
    Util::setIsShowParticle(false);
    exec->stageParticle("光点", "飘落");
    EXPECT_FALSE(exec->createParticleClip("{}"));
    EXPECT_EQ(Util::root()->numChildren(), shown);
}

TEST_F(Operations, EraseLightsAreFoundAmongTheWorldsLightsFirst) {
    const auto inScene = world->mosterSp->addNew<Sprite>();
    inScene->name = "擦除光_门";
    const auto light = make<Sprite>();
    light->name = "擦除光_门";
    world->lightV.push_back(Value::record({{"d", light}}));
    const auto exec = hostOf(make<ZClip>());

    EXPECT_EQ(exec->findDisplayByName("擦除光_门"), light);
    world->lightV.clear();
    EXPECT_EQ(exec->findDisplayByName("擦除光_门"), inScene);
    EXPECT_EQ(exec->findDisplayByName("擦除光_门", world->mosterSp2), nullptr);
}

TEST_F(Operations, SoundsTimersAndChance) {
    const auto clip = make<ZClip>();
    clip->setIsPlaySound(false);
    const auto exec = hostOf(clip);
    EXPECT_FALSE(exec->playSound("传送门"));
    EXPECT_FALSE(exec->newZClip(Value::record(), "nothing"));

    Value heard;
    const Value rest[] = {"a", 2};
    exec->setTimeout(Function([&](const Value& a, const Value& b) {
                         heard = Value::list({a, b});
                     }),
                     100, rest);
    ZSetTimeout::stop();
    advance(200);
    EXPECT_TRUE(heard.isAbsent());
    ZSetTimeout::play();
    advance(200);
    EXPECT_EQ(json::stringify(heard), R"(["a",2])");

    for (int n = 0; n < 20; ++n) {
        const double whole = exec->getRandom(5);
        EXPECT_TRUE(whole >= 0 && whole < 5 && whole == std::floor(whole)) << whole;
        const double real = exec->getRandom();
        EXPECT_TRUE(real >= 0 && real < 1);
    }
    EXPECT_TRUE(exec->getChance(1));
    EXPECT_FALSE(exec->getChance("0%"));
    EXPECT_TRUE(exec->getClassByString("no.such.Class").isNull());
    EXPECT_EQ(logged("没有找到类:no.such.Class"), 1);
    EXPECT_EQ(exec->jsonToString(json::parse(R"({"a": [1]})")), R"({"a":[1]})");
}

// The sample's class file, as a frame script uses it.
TEST_F(Operations, TheSamplesScriptClassCallsInReinforcements) {
    const std::filesystem::path classes = File(Folders::application()).child("script").nativePath();
    std::filesystem::create_directories(classes);
    std::filesystem::copy_file(buildDir() + "/bin/script/Reinforcements.zs", classes / "Reinforcements.zs");
    writeMonsters();
    addFighter(ActorClip::standard().at(
        "scriptObj2", "待机", 0,
        "function onStart(){ var call = new Reinforcements(exec); call.call('wolf', 2); }"));
    ASSERT_TRUE(advanceUntil([&] { return spawned.size() >= 2; }));
    EXPECT_THAT(spawnedSides(), ElementsAre("wolf<", "wolf<"));
    EXPECT_EQ(logged("load==Reinforcements"), 1);
    // Its ripple, called before the fighter stands anywhere, is passed over without a fault.
    EXPECT_EQ(logged("出错"), 0);
}

}  // namespace
}  // namespace quorin::test
