/*
 * Disposes a fighter at awkward moments and then lets two seconds pass, so that timers and
 * callbacks still pending can come due on the disposed object. The first test disposes it from a
 * listener while one of its own methods is still running, the second during a held label, the
 * third with a tap still waiting. The expectations are few, because getting to the end of each
 * case without a crash or an unexpected error is most of the check.
 */
#include <gmock/gmock.h>

#include <functional>

#include "FighterTest.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// A fighter that is disposed from inside one of its own steps goes on to the end of that step cleanly.
class DisposalTest : public FighterTest {
public:
    DisposalTest() { hero = armed(); }

    /// Disposes the hero the first time that it raises the event.
    void disposeOn(Key type) {
        // The listener looks up the hero member when the event comes, so the member must be set
        // before the step runs. The check matters because one step can raise the same event more
        // than once.
        hero->addEventListener(type, [this] {
            if (!hero->isDispose()) hero->dispose();
        });
    }

    Ref<BasicPerson> hero;
};

TEST_F(DisposalTest, InsideEachOfItsSteps) {
    const std::pair<Key, std::function<void(BasicPerson&)>> cases[] = {
        {BasicPerson::EVENT_KEY_LISTENER, [](BasicPerson& f) { f.key_right(true); }},
        {BasicPerson::EVENT_KEY_LISTENER, [](BasicPerson& f) { f.key_d(true); }},
        {ZClip::EVENT_GOTOPLAYLABEL, [](BasicPerson& f) { f.key_right(true); }},
        {ZClip::EVENT_GOTOPLAYLABEL, [](BasicPerson& f) { f.addKeyList("a"); }},
        {ZClip::EVENT_GOTOPLAYLABEL, [](BasicPerson& f) { f.gotoPlayAct("前冲;攻击;收招"); }},
        {ZClip::EVENT_GOTOPLAYLABEL, [](BasicPerson& f) { f.xuanyun(0); }},
        {ZGameSprite::EVENT_PLAY_ACT_FIN, [](BasicPerson& f) { f.gotoPlayAct("收招"); }},
    };
    int index = 0;
    for (const auto& [type, step] : cases) {
        ++index;
        // Every case needs a new fighter, since the one before it has been disposed.
        hero = armed();
        disposeOn(type);
        step(*hero);
        advance(2000);
        EXPECT_TRUE(hero->isDispose()) << "case " << index;
    }
}

TEST_F(DisposalTest, InTheMiddleOfAChargeOrAGuard) {
    const std::pair<const char*, std::function<void(BasicPerson&)>> cases[] = {
        {"蓄力", [](BasicPerson& f) { f.addKeyList("a"); }},
        {"防", [](BasicPerson& f) { f.key_d(true); }},
    };
    for (const auto& [label, start] : cases) {
        SCOPED_TRACE(label);
        hero = armed();
        start(*hero);
        ASSERT_TRUE(plays(hero, label, 1000));
        advance(100);
        hero->dispose();
        // Both releases are sent in both cases, so each fighter also gets a release for a key that
        // it never had down.
        hero->addKeyList("a", false);
        hero->key_d(false);
        advance(2000);
        EXPECT_TRUE(hero->isDispose());
    }
}

TEST_F(DisposalTest, WhileAHoldTimerAndAComboWindowAreStillAhead) {
    hero->addKeyList("a");
    hero->addKeyList("a", false);
    // Only 40 ms into the first blow, the second press is still waiting for the combo window when
    // the fighter goes.
    advance(40);
    hero->addKeyList("a");
    hero->dispose();
    advance(2000);
    EXPECT_TRUE(hero->isDispose());
    EXPECT_FALSE(hero->zc);
}

}  // namespace
}  // namespace quorin::test
