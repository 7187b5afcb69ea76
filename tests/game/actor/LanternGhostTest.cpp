#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>

#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "hitcheck/GameHitCheck.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The sample's lantern ghost, with its own fight data, against the night watchman in a world: its volley,
/// its ward, its wisp, its buffers and its death.
class LanternGhostTest : public ActorTest {
public:
    LanternGhostTest() {
        useSampleContent();
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        world->hitCheck = make<GameHitCheck>(world);
        Util::difficult = 1;
        Util::pluginObj.set("addFightInfo", Function([this](const Value& key, const Value& value) {
                                tally.push_back(key.str() + ":" + (value.isList() ? "list" : value.toText()));
                            }));
        ZAssetManager::load("灯笼鬼", "person", Function([this](const Value& lib) { ghostLib = lib; }));
        ZAssetManager::load("守夜人", "person", Function([this](const Value& lib) { heroLib = lib; }));
        EXPECT_TRUE(advanceUntil([this] { return ghostLib.isPresent() && heroLib.isPresent(); }));

        hero = Util::newPerson(heroLib);
        place(hero, 200);
        RoleInfo::getInstance()->setUser(hero);
        ghost = Util::newPerson(ghostLib);
        place(ghost, 600);
        ghost->setFightData(RoleInfo::getInstance()->getMosterData("m_lanternghost"));
        ghost->turnLeft(true);
        ghost->getAi()->noAI = true;
        ghost->addEventListener(ZGameSprite::EVENT_ADDPROP_LISTENER, [this](const Event& event) {
            spawned.push_back(event.data.as<ZGameSprite>());
        });
        advance(100);
    }

    /// The attached effect clips of an actor.
    static std::vector<Ref<ZClip>> glowsOf(const Ref<ZGameSprite>& actor) {
        std::vector<Ref<ZClip>> clips;
        for (const Ref<ZClip>& clip : actor->childClips())
            if (clip->name == ZClip::kAttachedEffectName) clips.push_back(clip);
        return clips;
    }

    Value ghostLib;
    Value heroLib;
    Ref<ZGameSprite> hero;
    Ref<ZGameSprite> ghost;
    std::vector<Ref<ZGameSprite>> spawned;
    std::vector<std::string> tally;
};

TEST_F(LanternGhostTest, ItsFightDataFilesItsSkillsAndItsDrops) {
    // Its health is a share of its level's, which the fight's figures work out; this world has none of them.
    EXPECT_DOUBLE_EQ(ghost->fightData()["numObj"]["hp"].toNumber(), 0.41059);
    EXPECT_EQ(ghost->group(), "2");
    ASSERT_TRUE(ghost->propArr.isList());
    EXPECT_GE(ghost->propArr.size(), 1);
    // Its passive ward is up, and glows on it.
    EXPECT_TRUE(ghost->isBufferRigidBody());
    EXPECT_EQ(glowsOf(ghost).size(), 1u);
}

TEST_F(LanternGhostTest, AVolleyOfThreeFireballsFliesAtTheHero) {
    ghost->gotoPlayLabel("施法");
    advance(1200);
    ASSERT_EQ(spawned.size(), 3u);
    for (const auto& fireball : spawned) {
        EXPECT_TRUE(fireball->prop_user == ghost);
        EXPECT_EQ(fireball->group(), "2");
        EXPECT_EQ(fireball->gameDirection(), -1);
    }
    // Each copy is a little smaller than the one before it.
    EXPECT_LT(spawned[1]->scale(), spawned[0]->scale());
    EXPECT_LT(spawned[2]->scale(), spawned[1]->scale());
}

TEST_F(LanternGhostTest, ItsCastIsASkillOfItsOwnTableAndItsFireballsDazeTheirMark) {
    // As the stage's fight logic does: a blow reaches the damage intake, which runs the blow's skill rows.
    hero->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [this](const Event& event) {
        hero->underAttackModifyHPLogic(event.data["gs"].as<ZGameSprite>(), event.data);
    });
    // The row named like the label plays in its place, the label itself included.
    EXPECT_TRUE(ghost->gotoPlayLabel("施法").isAbsent());
    EXPECT_EQ(ghost->currPlayLabel(), "施法");
    EXPECT_EQ(ghost->currSkillObj()["id"], "lantern_volley");

    EXPECT_TRUE(advanceUntil([this] { return hero->isXuanyuning; }, 2000));
    ASSERT_FALSE(spawned.empty());
    EXPECT_EQ(spawned[0]->currSkillObj()["id"], "lantern_volley");
}

TEST_F(LanternGhostTest, AFireballFliesUntilItStrikesAndAGuardOrAParryBatsItAway) {
    const auto watchman = hero.as<BasicPerson>();
    // Each fireball's labels, and the hurt labels of the hero.
    std::map<const ZGameSprite*, std::set<std::string>> flights;
    std::set<std::string> hurts;
    const auto cast = [&](const std::function<void()>& eachFrame) {
        spawned.clear();
        flights.clear();
        hurts.clear();
        ghost->isHoleMovie = false;
        ghost->gotoPlayLabel("施法");
        for (int frame = 0; frame < 150; ++frame) {
            advanceFrames();
            for (const auto& fireball : spawned) flights[fireball.get()].insert(fireball->currPlayLabel());
            if (watchman->getCurrLabel().starts_with("挨打")) hurts.insert(watchman->getCurrLabel());
            eachFrame();
        }
        ASSERT_EQ(spawned.size(), 3u);
    };

    // Open to them, the hero takes every one; each flies on its loop until then and bursts on him.
    cast([] {});
    EXPECT_FALSE(hurts.empty());
    for (const auto& fireball : spawned) {
        EXPECT_TRUE(fireball->isDispose());
        EXPECT_THAT(flights[fireball.get()], ::testing::IsSupersetOf({"空中", "销毁"}));
        EXPECT_FALSE(flights[fireball.get()].contains("弹飞"));
    }
    watchman->forcePlayLabel("待机");
    advance(1000);

    watchman->key_d(true);
    cast([] {});
    EXPECT_TRUE(hurts.empty());
    for (const auto& fireball : spawned) EXPECT_TRUE(flights[fireball.get()].contains("弹飞"));
    watchman->key_d(false);
    advance(1000);

    // A parry, timed on the first fireball, bats that one away.
    cast([&] {
        const auto first = spawned.empty() ? nullptr : spawned[0];
        if (first && !first->isDispose() && first->x() - watchman->x() < 80 &&
            watchman->getCurrLabel() == "待机")
            watchman->forcePlayLabel("格挡");
    });
    EXPECT_TRUE(flights[spawned[0].get()].contains("弹飞"));
}

TEST_F(LanternGhostTest, ItsWardStandsAloneUntilItFades) {
    ghost->gotoPlayLabel("护灯");
    advance(700);
    ghost->gotoPlayLabel("护灯");
    advance(700);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(spawned[0]->parent() == ghost->parent());

    advance(3000);
    EXPECT_TRUE(spawned[0]->isDispose());
    ghost->gotoPlayLabel("护灯");
    advance(700);
    EXPECT_EQ(spawned.size(), 2u);
}

TEST_F(LanternGhostTest, ItsWispFightsOnItsSideWithItsOwnRow) {
    ghost->gotoPlayLabel("召唤");
    advance(800);
    EXPECT_TRUE(spawned.empty());

    Ref<ZGameSprite> wisp;
    for (const auto& clip : ZClip::memoryDebugCatch())
        if (const auto actor = clip.as<ZGameSprite>(); actor && actor->prop_user == ghost) wisp = actor;
    ASSERT_TRUE(wisp);
    EXPECT_EQ(wisp->name, "鬼火");
    EXPECT_EQ(wisp->group(), "2");
    EXPECT_DOUBLE_EQ(wisp->fightData()["numObj"]["hp"].toNumber(), 0.28125);

    // A summon pays nothing when it dies.
    wisp->die();
    EXPECT_TRUE(tally.empty());
}

TEST_F(LanternGhostTest, AWardBufferGlowsFadesAndRunsOut) {
    hero->useSkillLogic("ward");
    advance(200);
    ASSERT_TRUE(hero->getBufferCatchObj().opt("霸体").isRecord());
    EXPECT_TRUE(hero->isBufferRigidBody());
    EXPECT_EQ(hero->getBufferCatchObj()["防御"]["valObj"]["num"], 30);
    const auto glows = glowsOf(hero);
    ASSERT_EQ(glows.size(), 1u);
    const auto glow = glows[0];

    advance(3000);
    EXPECT_LT(glow->alpha(), 0.8);
    EXPECT_GT(glow->alpha(), 0.4);
    advance(3000);
    EXPECT_TRUE(hero->getBufferCatchObj().opt("霸体").isAbsent());
    EXPECT_FALSE(hero->isBufferRigidBody());
    advance(1000);
    EXPECT_TRUE(glow->isDispose());
}

TEST_F(LanternGhostTest, ItsDeathPaysOnce) {
    ghost->modifyHP(-1000);
    ghost->die();
    ASSERT_TRUE(ghost->isDie);
    EXPECT_THAT(tally, ::testing::IsSupersetOf({"exp:30", "coin:12", "propArr:list"}));
    EXPECT_TRUE(ghost->propArr.isAbsent());
    const auto paid = tally.size();

    ghost->fuhuo();
    ghost->modifyHP(-1000);
    EXPECT_TRUE(ghost->isDie);
    EXPECT_EQ(tally.size(), paid);
}

TEST_F(LanternGhostTest, DisposingTheGhostMidVolleyIsClean) {
    ghost->gotoPlayLabel("施法");
    advance(400);
    const size_t made = spawned.size();
    ASSERT_GE(made, 1u);
    ghost->dispose();
    advance(1000);
    // No copy follows a spawner that is gone, and what it asks for afterwards does nothing.
    EXPECT_EQ(spawned.size(), made);
    ghost->useSkillLogic("ward");
    ghost->die();
    ghost->propHandle(Value::record());
    EXPECT_TRUE(glowsOf(ghost).empty() || ghost->isDispose());
}

/// The lamp nightmare wears the lantern ghost's moves in pictures of its own, and is loaded without it.
TEST_F(ActorTest, ASkinsFireballsWearTheSkinWithoutTheLibraryItsMovesComeFrom) {
    useSampleContent();
    allowErrors("声音没有找到");
    allowErrors("没有找到Sound");
    const Value skin = loadSampleLibrary("keeper", "person");
    ASSERT_TRUE(ZAssetManager::getInstance()->getLibObj("denglonggui", false).isAbsent());
    const auto nightmare = Util::newPerson(skin);
    place(nightmare, 600);
    nightmare->getAi()->noAI = true;
    std::vector<Ref<ZGameSprite>> fireballs;
    nightmare->addEventListener(ZGameSprite::EVENT_ADDPROP_LISTENER, [&](const Event& event) {
        fireballs.push_back(event.data.as<ZGameSprite>());
    });

    nightmare->gotoPlayLabel("施法");
    advance(1200);
    ASSERT_EQ(fireballs.size(), 3u);
    for (const auto& fireball : fireballs) EXPECT_TRUE(fireball->defSkinObj.same(skin));
}

}  // namespace
}  // namespace quorin::test
