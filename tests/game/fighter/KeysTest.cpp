/*
 * Sends keys straight to a fighter and checks what they leave behind. There are two ways in, and
 * no test here mixes them: the key_ handlers raise EVENT_KEY_LISTENER and keep flags such as keyD,
 * while addKeyList writes the history in keyDirectionArr. Holding labels and the hit state decide
 * what a key may do, so some tests first force the fighter into a label.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"

namespace quorin::test {
namespace {

using KeysTest = FighterTest;

TEST_F(KeysTest, EveryHandlerAnnouncesItselfFirst) {
    const auto hero = fighter();
    std::vector<std::string> types;
    hero->addEventListener(BasicPerson::EVENT_KEY_LISTENER, [&](const Event& event) {
        types.push_back(event.data["type"].str() + (event.data["isDown"].truthy() ? "+" : "-"));
    });
    // A clip lets through only two events of a kind within 10 ms.
    for (const auto& [handler, isDown] : {std::pair{&BasicPerson::key_right, true},
                                          {&BasicPerson::key_right, false},
                                          {&BasicPerson::key_y, true}}) {
        (hero.get()->*handler)(isDown);
        advance(20);
    }
    hero->key_d(true);
    advance(20);
    hero->key_d(false);
    // The guard handler announces itself as keyD, not key_d, so a listener has to match that
    // spelling.
    EXPECT_THAT(types, ::testing::ElementsAre("key_right+", "key_right-", "key_y+", "keyD+", "keyD-"));
}

// A release always lets its key go: a guard key left held would guard by itself and turn every jump into a
// change of lane.
TEST_F(KeysTest, AKeyLetGoWhileTheFighterIsHitIsNoLongerHeld) {
    const auto hero = fighter();
    advance(100);
    hero->key_d(true);
    ASSERT_EQ(hero->keyD, 1);
    EXPECT_EQ(hero->getCurrLabel(), "防");

    // The guard label may still hold, and the hurt label would then be refused.
    hero->isHoleMovie = false;
    hero->gotoPlayLabel("挨打");
    ASSERT_TRUE(hero->isUnderAttack());
    // The handler returns false although it does clear the flag, so its result does not tell
    // whether a release was taken in.
    EXPECT_FALSE(hero->key_d(false));
    EXPECT_EQ(hero->keyD, 0);
    EXPECT_FALSE(hero->key_d(true)) << "a press while it is hit does nothing";
    EXPECT_EQ(hero->keyD, 0);
}

// A record from a peer sets the key flags that reading gives, and nothing else of the fighter.
TEST_F(KeysTest, WritingTheKeysTakesOnlyTheEightFlags) {
    const auto hero = fighter();
    const Value keys = hero->keyObj();
    EXPECT_EQ(keys.size(), 8);

    // Only keyA and keyX of this record belong to the eight flags. The others are ignored: hp
    // stays at 100, isDie stays false and keyD stays 0.
    hero->setKeyObj(Value::record({{"keyA", 1}, {"keyX", -1}, {"hp", 0}, {"isDie", true}, {"keyD", 1}}));
    EXPECT_EQ(hero->keyA, 1);
    EXPECT_EQ(hero->keyX, -1);
    EXPECT_EQ(hero->hp, 100);
    EXPECT_FALSE(hero->isDie);
    EXPECT_EQ(hero->keyD, 0);
}

TEST_F(KeysTest, TheHistoryKeepsItsHeldPressesWhenItIsTrimmed) {
    const auto hero = fighter();
    hero->addKeyList("闪避");
    // Ten taps after the held key make the history long enough to be trimmed. At most 11 entries
    // stay, and the oldest, still held, is at the front.
    for (int i = 0; i < 10; ++i) {
        hero->addKeyList("b");
        hero->addKeyList("b", false);
    }
    ASSERT_FALSE(hero->keyDirectionArr.empty());
    EXPECT_EQ(hero->keyDirectionArr.front().k, "闪避");
    EXPECT_TRUE(hero->keyDirectionArr.front().isHeld());
    EXPECT_LE(hero->keyDirectionArr.size(), 11u);
}

TEST_F(KeysTest, DirectionsAreNamedByTheFacing) {
    const auto hero = fighter();
    hero->addKeyList("left");
    hero->addKeyList("up");
    hero->turnLeft(true);
    hero->addKeyList("left");
    hero->addKeyList("right");
    std::vector<std::string> names;
    for (const auto& press : hero->keyDirectionArr) names.push_back(press.k);
    // A name is fixed when the key is pressed. Left is 后 while he faces right and 前 after the
    // turn, and the first entry keeps its old name.
    EXPECT_THAT(names, ::testing::ElementsAre("后", "上", "前", "后"));
}

TEST_F(KeysTest, TenTapsWhileLyingGetTheFighterUpAtOnce) {
    const auto hero = fighter();
    advance(100);
    hero->isHoleMovie = false;
    hero->gotoPlayLabel("击倒");
    ASSERT_TRUE(plays(hero, "击倒落地", 3000));
    hero->eLabel = "起身";
    hero->onHitHostTime = 5000;
    // Five presses and five releases make the ten. No time passes in the loop, so the keys alone
    // get him up and not the end of the 5000 wait.
    for (int i = 0; i < 5; ++i) {
        hero->key_b(true);
        hero->key_b(false);
    }
    EXPECT_EQ(hero->getCurrLabel(), "起身");
}

}  // namespace
}  // namespace quorin::test
