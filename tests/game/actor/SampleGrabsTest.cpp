/*
 * Plays whole fights with the sample's fighters: throws, broken armour, burning, binding, a change
 * of shape, and fighters that vanish halfway through. The constructor loads the libraries through
 * callbacks and waits for them; the tests then build fighters from them, start an action by its
 * label and step the clock until a state is reached or a time has passed. Damage is taken in only
 * where a test has called takeBlows(), which sets the cost of a blow and adds the listener that
 * applies it. The last test compares the same throw on flat ground and over a pit.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/combat/BatiLogic.h"
#include "game/combat/ExecBufferLogic.h"
#include "game/role/RoleInfo.h"
#include "hitcheck/GameHitCheck.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The sample's fighters in a world: the night watchman, the werewolf that one turns into, and the effects
/// that every fight shares. A listener of the hit event takes the damage in, as on a stage.
class SampleGrabsTest : public ActorTest {
public:
    SampleGrabsTest() {
        useSampleContent();
        // These messages are let through because the sample content brings them up; they have to
        // be registered before the loading starts.
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        // A fighter's own action table may be absent, and the sample's werewolf has none.
        allowErrors("_Action.jobj不存在");
        world->hitCheck = make<GameHitCheck>(world);
        for (const char* name : {"守夜人", "狼人"}) {
            // The lambda copies the pointer `name`, which points at a string literal, so it stays
            // valid when the callback runs after the loop has moved on.
            ZAssetManager::load(name, "person",
                                Function([this, name](const Value& lib) { libraries.set(name, lib); }));
        }
        ZAssetManager::load("effect", "other", Function([](const Value&) {}));
        // Waits for the two fighters' libraries only, since the callback for the effects stores
        // nothing.
        EXPECT_TRUE(advanceUntil([this] { return libraries.size() == 2; }));
    }

    // Moves the clock by 100 ms for each fighter, so one made earlier has already been running
    // when the next is ready.
    Ref<ZGameSprite> fighter(Key library, double x, const std::string& group) {
        const auto made = Util::newPerson(libraries[library]);
        place(made, x);
        made->setGroup(group);
        made->maxHP = made->hp = 100;
        advance(100);
        return made;
    }

    /// Every blow costs `hp` and takes `armour` off the super-armour gauge.
    static void takeBlows(const Ref<ZGameSprite>& target, double hp = -10, double armour = 0) {
        // The plugin entry is shared by the whole engine, so the latest call sets the cost for
        // every target that listens.
        Util::pluginObj.set("underAttack", Function([hp, armour](const Value&, const Value&) {
                                return Value::record({{"hp", hp}, {"armorNum", armour}});
                            }));
        target->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [target](const Event& event) {
            target->underAttackModifyHPLogic(event.data["gs"].as<ZGameSprite>(), event.data);
        });
    }

    // Loaded libraries by the name they were asked for; its size tells the waits when loading is
    // done.
    Value libraries = Value::record();
};

TEST_F(SampleGrabsTest, TheWatchmanThrowsAFoeOverHisHeadAndLetsItGo) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto foe = fighter("守夜人", 400, "2");
    foe->turnLeft(true);
    ASSERT_TRUE(hero->pastEnable(foe));
    EXPECT_TRUE(hero->clipProperty("unAttackSound").isPresent()) << "the rig's properties stay";

    hero->gotoPlayLabel("抓投");
    ASSERT_TRUE(advanceUntil([&] { return foe->p_zgs() == hero; }, 1000));
    // Up is negative in jumpY, so the highest point is the smallest value seen, and the search
    // starts from the ground at 0.
    double highest = 0;
    bool wasBehind = false;
    // Height and side are sampled on the way, because both are over by the time the foe is
    // released. The wait ends when the foe no longer has a holder.
    ASSERT_TRUE(advanceUntil(
        [&] {
            highest = std::min(highest, foe->jumpY());
            wasBehind = wasBehind || foe->x() < hero->x();
            return !foe->p_zgs();
        },
        3000));
    EXPECT_LT(highest, -100) << "carried over his head";
    EXPECT_TRUE(wasBehind);
    EXPECT_TRUE(hero->pastArr.empty());
    // Gives the landing time to play out, to see that a released foe is not removed afterwards.
    advance(3000);
    EXPECT_FALSE(foe->isDispose());
}

TEST_F(SampleGrabsTest, AFoeWhoseArmourBreaksStaggersAndIsArmouredAgainFiveSecondsLater) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto foe = fighter("狼人", 420, "2");
    foe->turnLeft(true);
    // Brings in the armour of 60, which fighter() does not set.
    foe->setFightData(json::parse(R"({"hp": 400, "armor": 60})"));
    takeBlows(foe, -10, -40);

    hero->gotoPlayLabel("攻击");
    advance(1200);
    // The first blow takes 60 - 40 = 20, which is still above zero, so the armour holds. The
    // second would take it to -20, and that breaks it.
    EXPECT_EQ(foe->batiNum, 20);
    EXPECT_FALSE(foe->btl->force());
    hero->gotoPlayLabel("攻击");
    advance(1200);
    ASSERT_TRUE(foe->btl->force());
    EXPECT_EQ(foe->batiDisableNum(), 1);

    // Twelve seconds is only the upper limit of the wait, which ends as soon as the armour is
    // back.
    ASSERT_TRUE(advanceUntil([&] { return !foe->btl->force(); }, 12'000));
    // The gauge is read just as the armour returns, and it stands at 99 hundredths of the full 60:
    // 60 * 0.99 = 59.4.
    EXPECT_NEAR(foe->batiNum, 59.4, 1e-9);
}

TEST_F(SampleGrabsTest, ABurningEffectTicksThreeTimesAndBurnsOut) {
    const auto hero = fighter("守夜人", 300, "-1");
    const auto foe = fighter("狼人", 420, "2");
    // Each tick of the fire costs ten through this intake, so three ticks bring the health from
    // 100 to 70.
    takeBlows(foe);
    const Value box = Value::record({{"hitNumScale", 10}});

    EXPECT_TRUE(foe->showEffectByString("配置:燃烧", 0, hero, box)["ret"].truthy());
    EXPECT_EQ(foe->color(), 0xFFB080u);
    EXPECT_TRUE(foe->checkKeepProperty("炎"));
    advance(3500);
    EXPECT_EQ(foe->hp, 70);
    EXPECT_EQ(foe->color(), 0xFFFFFFu);
    EXPECT_FALSE(foe->checkKeepProperty("炎"));
    // Nothing may be left waiting once the fire is out, or it could still act on the foe later.
    EXPECT_TRUE(foe->ebl->delayIdCatch().empty());
}

TEST_F(SampleGrabsTest, VinesBindAFoeUntilTheyWither) {
    const auto foe = fighter("狼人", 420, "2");
    // A falsy `ret` does not mean that nothing happened: the binding is in force right after this
    // call.
    EXPECT_FALSE(foe->showEffectByString("配置:藤缚")["ret"].truthy());
    ASSERT_TRUE(foe->isBinding);
    const auto vines = foe->bindZG;
    ASSERT_TRUE(vines);
    EXPECT_EQ(vines->currPlayLabel(), "开始");
    EXPECT_GE(vines->height(), ZGameSprite::minBindHNum - 1);
    // A bound foe refuses a new action, and the absent result shows the refusal.
    EXPECT_FALSE(foe->gotoPlayLabel("攻击").isPresent());

    advance(3100);
    EXPECT_FALSE(foe->isBinding);
    // The vines outlive the binding: they first play their closing label and are disposed of
    // within the next second.
    EXPECT_EQ(vines->currPlayLabel(), "销毁");
    advance(1000);
    EXPECT_TRUE(vines->isDispose());
}

TEST_F(SampleGrabsTest, TheSpiderQueensWebBindsTheManBeforeHer) {
    ZAssetManager::load("蜘蛛", "person", Function([this](const Value& lib) { libraries.set("蜘蛛", lib); }));
    ASSERT_TRUE(advanceUntil([this] { return libraries.size() == 3; }));
    // Built by hand and not by fighter(), because the queen is picked out of the library by a
    // second name.
    const auto queen = Util::newPerson(libraries["蜘蛛"], "蜘蛛王");
    place(queen, 300);
    queen->setGroup("2");
    queen->maxHP = queen->hp = 100;
    const auto hero = fighter("守夜人", 420, "-1");
    hero->turnLeft(true);
    advance(100);

    // Her web is a box's touch, whose text splits at ";", unlike the effects that a skill names.
    queen->gotoPlayLabel("吐丝");
    ASSERT_TRUE(advanceUntil([&] { return hero->isBinding; }, 1500));
    ASSERT_TRUE(hero->bindZG);
    EXPECT_EQ(hero->bindZG->currPlayLabel(), "开始");
    advance(3100);
    EXPECT_FALSE(hero->isBinding);
}

TEST_F(SampleGrabsTest, TheHeroBecomesTheWerewolfAndBackAndStaysTheHero) {
    const auto hero = fighter("守夜人", 500, "-1");
    RoleInfo::getInstance()->setUser(hero);
    hero->turnLeft(true);

    const auto beast = Util::newPerson(libraries["狼人"]);
    // The new fighter is never placed; it takes over position, direction and the role of user from
    // the one it replaces.
    beast->turnGameSprite(hero);
    EXPECT_EQ(RoleInfo::getInstance()->user(), beast);
    EXPECT_EQ(beast->x(), 500);
    EXPECT_EQ(beast->gameDirection(), -1);
    EXPECT_GT(beast->bodyWeight(), hero->bodyWeight());
    advance(500);

    const auto man = Util::newPerson(libraries["守夜人"]);
    man->turnGameSprite(beast);
    EXPECT_TRUE(beast->isDispose());
    EXPECT_EQ(RoleInfo::getInstance()->user(), man);
    EXPECT_EQ(man->x(), 500);
    man->gotoPlayLabel("攻击");
    advance(1500);
}

TEST_F(SampleGrabsTest, AnyoneMayGoInTheMiddleOfAThrowABurnABindingOrASwarm) {
    const struct {
        const char* what;
        bool isGrabberGone;
    } cases[] = {{"the thrower goes", true}, {"the thrown one goes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hero = fighter("守夜人", 300, "-1");
        const auto foe = fighter("守夜人", 400, "2");
        foe->turnLeft(true);
        hero->gotoPlayLabel("抓投");
        ASSERT_TRUE(advanceUntil([&] { return foe->p_zgs() == hero; }, 1000));
        // The grab has just begun, so this falls in the middle of the throw.
        advance(150);
        (c.isGrabberGone ? hero : foe)->dispose();
        advance(2000);
        EXPECT_FALSE(foe->p_zgs());
        EXPECT_TRUE(hero->pastArr.empty());
        // One of the two is already disposed of, so this also calls dispose() a second time on it.
        hero->dispose();
        foe->dispose();
    }

    const auto burning = fighter("狼人", 420, "2");
    burning->showEffectByString("配置:燃烧", 0, burning, Value::record());
    advance(1200);
    burning->dispose();
    const auto bound = fighter("狼人", 420, "2");
    bound->showEffectByString("配置:藤缚");
    const auto vines = bound->bindZG;
    advance(500);
    bound->dispose();
    EXPECT_TRUE(vines->isDispose() || vines->currPlayLabel() == "销毁");
    // Lets whatever the burning and the binding had scheduled come due after their fighters are
    // gone.
    advance(4000);
}

}  // namespace
}  // namespace quorin::test
namespace quorin::test {
namespace {

// A throw over a pit puts the thrown foe back on the thrower's box beyond it: he is placed there, not
// stepping, so the pit neither takes him on the way nor shoves the thrower back.
TEST_F(SampleGrabsTest, AThrowOverAPitPlacesTheFoeBeyondIt) {
    // Runs one throw from x and returns how far thrower and foe end from x, so that runs at
    // different places can be compared.
    const auto throwAt = [&](double x) {
        const auto hero = fighter("守夜人", x, "-1");
        const auto foe = fighter("守夜人", x + 80, "2");
        foe->turnLeft(true);
        EXPECT_TRUE(hero->pastEnable(foe));
        hero->gotoPlayLabel("抓投");
        bool grabbed = false;
        // Covers 200 * 16 = 3200 ms, and stops early if the foe is lost.
        for (int i = 0; i < 200 && !foe->isDispose(); ++i) {
            advance(16);
            // Remembers the grab, as the foe is no longer held when the loop ends.
            grabbed = grabbed || foe->p_zgs() == hero;
        }
        EXPECT_TRUE(grabbed);
        EXPECT_FALSE(foe->isDispose());
        return std::pair(hero->x() - x, foe->x() - x);
    };
    // Runs before the pit exists and 1000 away from the second throw, so that the fighters left
    // here do not meet the next pair.
    const auto onFlatGround = throwAt(1320);
    const Value pit = Value::record({{"x", 330}, {"x2", 370}, {"y", 0}, {"y2", 1000}, {"hollow", true}});
    world->areaBorders.push_back(Value::record({{"沟", Value::list({pit})}}));
    const auto overThePit = throwAt(320);
    EXPECT_NEAR(overThePit.first, onFlatGround.first, 0.01) << "the thrower's own step, and no shove";
    // The pit ends at x 370, which is 50 from the thrower's start at 320.
    EXPECT_GT(overThePit.second, 370 - 320) << "put back on the box beyond the pit";
}

}  // namespace
}  // namespace quorin::test
