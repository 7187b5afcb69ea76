/*
 * Gives a fighter a small skill table, presses the key it is filed under, and checks which row was
 * started. The fixture's pressX does this and then brings the fighter back to idle, so one test
 * can press several times. A result of 待机 means that no row was started.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"

namespace quorin::test {
namespace {

/// Rows filed under the key string "x" of a fighter, each starting its own label.
class SkillChoiceTest : public FighterTest {
public:
    SkillChoiceTest() {
        hero = fighter();
        advance(100);
    }

    static Value row(std::string_view id, std::string_view act, std::string_view con) {
        return Value::record({{"id", id}, {"action", "x"}, {"act", act}, {"con", con}});
    }

    /// The label that a press of "x" starts, from idle.
    std::string pressX(std::initializer_list<Value> rows) {
        // The table is replaced on each call, so rows from an earlier press are no candidates.
        hero->skillActionObj = Value::record({{"x", Value::list(rows)}});
        hero->addKeyList("x");
        hero->addKeyList("x", false);
        // The label must be read before the clean-up below, which drops buffered input, lifts the
        // clip's hold and returns to idle for the next press.
        const std::string label = hero->getCurrLabel();
        hero->clearBufferAction();
        hero->isHoleMovie = false;
        advance(40);
        hero->gotoPlayLabel("待机");
        advance(40);
        return label;
    }

    Ref<BasicPerson> hero;
};

TEST_F(SkillChoiceTest, MoreConditionTermsWinInEitherOrder) {
    // Three terms stand against two, and both rows hold, so the longer condition decides and not
    // the place in the list.
    const Value three = row("three", "攻击3", "非挨打;概率:100;按键");
    const Value two = row("two", "攻击2", "非挨打;概率:100");
    EXPECT_EQ(pressX({three, two}), "攻击3");
    EXPECT_EQ(pressX({two, three}), "攻击3");
}

TEST_F(SkillChoiceTest, EqualConditionsAreDecidedByAToss) {
    // Both labels must turn up within 20 presses; with an even toss, missing one has a chance of
    // about one in 500,000.
    std::set<std::string> started;
    for (int i = 0; i < 20; ++i)
        started.insert(pressX({row("one", "攻击2", "非挨打"), row("other", "攻击3", "非挨打")}));
    EXPECT_THAT(started, ::testing::ElementsAre("攻击2", "攻击3"));
}

TEST_F(SkillChoiceTest, ARowWhoseConditionFailsIsNoCandidate) {
    EXPECT_EQ(pressX({row("hurt", "攻击3", "动作:挨打"), row("free", "攻击2", "非挨打")}), "攻击2");
    EXPECT_EQ(pressX({row("hurt", "攻击3", "动作:挨打")}), "待机");
}

TEST_F(SkillChoiceTest, WithDebugBoxesOnEachLookupLogsItsCandidatesEvenWhenThereAreNone) {
    hero->isDebugArea = true;
    pressX({row("hurt", "攻击3", "动作:挨打")});
    EXPECT_GE(logged("[]"), 1);
    EXPECT_EQ(logged(R"("id":"hurt")"), 0);
    pressX({row("free", "攻击2", "非挨打")});
    EXPECT_GE(logged(R"([{"id":"free")"), 1);
}

TEST_F(SkillChoiceTest, ASingleStepActionOfAMissingLabelIsRefused) {
    EXPECT_EQ(pressX({row("gone", "不存在", "非挨打")}), "待机");
    EXPECT_TRUE(hero->currSkillObj().isAbsent());
}

TEST_F(SkillChoiceTest, OnlyTheSkillThatAStoryAllowsStartsAndThatLiftsTheLimit) {
    hero->onlyAllowLabel = "技能:free";
    int allowed = 0;
    hero->addEventListener(ZGameSprite::EVENT_ALLOW_LABEL_PLAY, [&] { ++allowed; });
    // A refused skill leaves the limit in place and sends no event, which is why the count is 1
    // after both presses.
    EXPECT_EQ(pressX({row("other", "攻击3", "非挨打")}), "待机");
    EXPECT_EQ(pressX({row("free", "攻击2", "非挨打")}), "攻击2");
    EXPECT_TRUE(hero->onlyAllowLabel.empty());
    EXPECT_EQ(allowed, 1);
}

}  // namespace
}  // namespace quorin::test
