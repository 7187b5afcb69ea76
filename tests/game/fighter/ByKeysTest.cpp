#include <gmock/gmock.h>

#include <fmt/format.h>
#include <algorithm>

#include "FighterTest.h"
#include "support/Pixels.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The night watch of the stage with every move of its job, played from the virtual keys alone: each key goes
/// to the combo recogniser first and then, unless a skill took it, to its handler.
class ByKeysTest : public FighterTest {
public:
    ByKeysTest() {
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        hero = person("守夜人", 300, "-1");
        const Value moves =
            ZAssetManager::getInstance()->readJson(Util::tablePath("jinengbiao.jobj"))["技能动作"];
        const Value skills = Value::record();
        for (const auto& [id, rows] : moves.entries()) skills.put(Value(id), rows[0].shallowCopy());
        hero->setFightData(Value::record({{"skill", skills}}));
        hero->maxHP = hero->hp = 100;
        advance(100);
    }

    void press(std::string_view key, bool isDown = true) const {
        const bool isTaken = hero->addKeyList(std::string(key), isDown);
        if (isTaken && key == "a") return;
        const Value handler = Value(hero)[Key("key_" + std::string(key))];
        if (handler.isFunction()) handler(isDown);
    }
    void release(std::string_view key) const { press(key, false); }

    /// Down, then the attack key.
    void downThenAttack() const {
        press("down");
        advance(60);
        press("a");
        release("a");
        release("down");
    }

    /// A fighter of the class that its clip names, as the stage makes it.
    Ref<BasicPerson> person(std::string_view name, double x, const std::string& group) {
        const auto made = Value(Util::newPerson(library(name))).as<BasicPerson>();
        EXPECT_TRUE(made);
        place(made, x);
        made->setGroup(group);
        return made;
    }

    Ref<BasicPerson> foe(std::string_view name, double x) {
        const auto made = person(name, x, "2");
        made->turnLeft(true);
        made->maxHP = made->hp = 100;
        advance(100);
        return made;
    }

    Ref<BasicPerson> hero;
};

TEST_F(ByKeysTest, DownThenAttackThrowsAFoeWithinReachOverHisHead) {
    const auto watchman = foe("守夜人", 400);
    ASSERT_TRUE(hero->pastEnable(watchman));

    downThenAttack();
    EXPECT_EQ(hero->getCurrLabel(), "抓投");
    EXPECT_EQ(hero->currSkillObj()["id"], "throw");
    ASSERT_TRUE(advanceUntil([&] { return watchman->p_zgs() == hero; }, 1000));

    double highest = 0;
    bool wasBehind = false;
    ASSERT_TRUE(advanceUntil(
        [&] {
            highest = std::min(highest, watchman->jumpY());
            wasBehind = wasBehind || watchman->x() < hero->x();
            return !watchman->p_zgs();
        },
        3000));
    EXPECT_LT(highest, -100) << "carried over his head";
    EXPECT_TRUE(wasBehind) << "slammed down behind him";
    EXPECT_TRUE(hero->pastArr.empty());
    ASSERT_TRUE(plays(hero, "待机"));

    // Within its cool-down the same keys give no second throw.
    downThenAttack();
    EXPECT_NE(hero->getCurrLabel(), "抓投");
}

TEST_F(ByKeysTest, AThrowWithNoOneInReachGraspsAtTheAir) {
    const auto far = foe("守夜人", 900);
    downThenAttack();
    EXPECT_EQ(hero->getCurrLabel(), "抓投");
    ASSERT_TRUE(plays(hero, "待机"));
    EXPECT_FALSE(far->p_zgs());
    EXPECT_TRUE(hero->pastArr.empty());
}

TEST_F(ByKeysTest, HeldGuardTakesAFoesBlowAndAParryTurnsItAside) {
    const auto watchman = foe("守夜人", 400);
    int blows = 0;
    hero->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [&] { ++blows; });
    const auto swing = [&] {
        watchman->key_a(true);
        watchman->key_a(false);
    };

    press("d");
    EXPECT_EQ(hero->getCurrLabel(), "防");
    swing();
    ASSERT_TRUE(plays(hero, "防御挨打", 1000));
    EXPECT_FALSE(hero->hitStop());
    EXPECT_FALSE(hero->isUnderAttack());
    EXPECT_EQ(blows, 1);
    // The guard comes back after the blow, and lets go with its key.
    ASSERT_TRUE(plays(hero, "防", 1000));
    release("d");
    ASSERT_TRUE(plays(hero, "待机", 2000));
    ASSERT_TRUE(plays(watchman, "待机", 2000));

    // A parry takes nothing, not even the blow's notice.
    blows = 0;
    hero->forcePlayLabel("格挡");
    swing();
    advance(600);
    EXPECT_EQ(blows, 0);
    EXPECT_FALSE(hero->isUnderAttack());
}

TEST_F(ByKeysTest, TheThrownOneMayGoMidThrowTheTransformedOneMidChangeAndTheComboIsKeptAsAStrip) {
    const auto watchman = foe("守夜人", 400);
    downThenAttack();
    ASSERT_TRUE(advanceUntil([&] { return watchman->p_zgs() == hero; }, 1000));
    advance(150);
    watchman->dispose();
    advance(2000);
    EXPECT_TRUE(hero->pastArr.empty());
    EXPECT_EQ(hero->getCurrLabel(), "待机");

    // The three blows against the imp, one picture about every tenth of a second.
    const auto imp = foe("小鬼", 420);
    advance(500);
    int shot = 0;
    const auto snap = [&] { savePng(screenshot(), fmt::format("combo-strip-{:02}", shot++)); };
    const auto tapA = [&] {
        press("a");
        advance(30);
        release("a");
    };
    tapA();
    snap();
    for (int i = 0; i < 4; ++i) {
        advance(100);
        snap();
    }
    tapA();
    ASSERT_TRUE(plays(hero, "攻击2", 600));
    for (int i = 0; i < 3; ++i) {
        advance(100);
        snap();
    }
    tapA();
    ASSERT_TRUE(plays(hero, "攻击3", 1500));
    for (int i = 0; i < 4; ++i) {
        snap();
        advance(110);
    }
    EXPECT_EQ(shot, 12);
    EXPECT_FALSE(imp->isDispose());
    imp->dispose();

    // The watchman who goes while his taunt turns him into the werewolf leaves no beast behind.
    ASSERT_TRUE(plays(hero, "待机"));
    ASSERT_TRUE(hero->shapeshift("挑衅", library("狼人")));
    advance(300);
    EXPECT_EQ(hero->getCurrLabel(), "挑衅");
    hero->dispose();
    advance(2000);
    EXPECT_TRUE(
        std::ranges::none_of(world->persons, [](const Ref<BasicPerson>& p) { return p && !p->isDispose(); }));
}

}  // namespace
}  // namespace quorin::test
