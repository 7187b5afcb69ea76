/*
 * Checks the two lists of StoryLogic, those who hold the game and those who can be skipped, by
 * counting its events. An event tells only that a list has turned empty or is no longer empty, not
 * each change. The lists are linked in one direction: giving up a hold also takes the object off
 * the skip list. The holders write their names into a vector of the fixture, which shows whom
 * skip() reached and in what order.
 */
#include <gmock/gmock.h>

#include "logic/story/StoryLogic.h"
#include "runtime/ClassInfo.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {
namespace {

using ::testing::ElementsAre;

/// Something that holds the game and can be skipped, as story managers and scripted features are.
class Holder : public Object {
public:
    // The vector belongs to the fixture and is only pointed to, so it has to outlive the holder.
    void construct(std::string name, std::vector<std::string>* skipped) {
        name_ = std::move(name);
        skipped_ = skipped;
    }
    void skip() {
        // The name is noted before anything can throw, so a failing holder still shows up as
        // reached.
        skipped_->push_back(name_);
        if (name_ == "failing") throw std::runtime_error("skip failed");
        // Leaves while skip() is still going through the list, which must not make it miss a
        // neighbour.
        if (name_ == "ending") StoryLogic::getInstance()->removeHold(Value(this));
    }

private:
    std::string name_;
    std::vector<std::string>* skipped_ = nullptr;
};

// Registers skip() with the runtime under its name, since StoryLogic is handed holders as plain
// Values.
const auto kHolderClass = defineClass<Holder>("test.Holder").method("skip", &Holder::skip);

class StoryLogicTest : public EngineTest {
public:
    StoryLogicTest() {
        host->addEventListener(StoryLogic::EVENT_HOLD_MODIFY, [this] { ++holdEvents; });
        host->addEventListener(StoryLogic::EVENT_SKIP_MODIFY, [this] { ++skipEvents; });
    }
    Value holder(std::string name) { return Value(make<Holder>(std::move(name), &skipped)); }

    const Ref<StoryLogic> host = StoryLogic::getInstance();
    int holdEvents = 0;
    int skipEvents = 0;
    std::vector<std::string> skipped;
};

TEST_F(StoryLogicTest, HoldEventsComeOnlyWhenTheListTurnsEmptyOrNot) {
    const Value a = holder("a");
    const Value b = holder("b");
    host->addHold(a);
    // Adding a holder twice counts once, so the single removeHold(a) below is enough.
    host->addHold(a);
    host->addHold(b);
    EXPECT_EQ(holdEvents, 1);
    EXPECT_TRUE(host->checkIsHold() && host->checkIsHold(b));

    host->removeHold(a);
    EXPECT_EQ(holdEvents, 1);
    EXPECT_FALSE(host->checkIsHold(a));
    host->removeHold(b);
    EXPECT_EQ(holdEvents, 2);
    EXPECT_FALSE(host->checkIsHold());
}

TEST_F(StoryLogicTest, ClearingTheHoldersTellsOnceAndEmptiesTheSkipListToo) {
    const Value holders[] = {holder("a"), holder("b"), holder("c")};
    for (const Value& h : holders) {
        host->addHold(h);
        host->addSkipObj(h);
    }
    const Value skippableOnly = holder("d");
    host->addSkipObj(skippableOnly);
    // Filling the lists has raised events of its own, so the counts start again from zero.
    holdEvents = skipEvents = 0;

    host->clearHold();
    EXPECT_EQ(holdEvents, 1);
    // The three holders left both lists, but d never held and is still there to be skipped.
    EXPECT_TRUE(host->checkIsSkip());
    // Removing the hold of something that never held still takes it off the skip list.
    host->removeHold(skippableOnly);
    EXPECT_FALSE(host->checkIsSkip());
    // Taking d off empties the skip list and raises its event. The hold list was empty already, so
    // its count stays at 1.
    EXPECT_EQ(skipEvents, 1);
    EXPECT_EQ(holdEvents, 1);
}

TEST_F(StoryLogicTest, SkipEventsComeOnTheEdgesOfTheSkipList) {
    const Value a = holder("a");
    const Value b = holder("b");
    host->addSkipObj(a);
    host->addSkipObj(b);
    // b is on the list once despite two calls, so one removal empties it and gives the second
    // event.
    host->addSkipObj(b);
    EXPECT_EQ(skipEvents, 1);
    host->removeSkipObj(a);
    EXPECT_EQ(skipEvents, 1);
    host->removeSkipObj(b);
    EXPECT_EQ(skipEvents, 2);
}

TEST_F(StoryLogicTest, SkipReachesEveryoneNewestFirstThoughOneFailsAndOneLeaves) {
    for (const char* name : {"first", "ending", "failing", "last"}) {
        const Value h = holder(name);
        host->addHold(h);
        host->addSkipObj(h);
    }
    host->skip();
    EXPECT_THAT(skipped, ElementsAre("last", "failing", "ending", "first"));
    EXPECT_TRUE(host->checkIsSkip());
    skipped.clear();
    host->skip();
    // "ending" gave up its hold in the first round and is not called again. "failing" stays on the
    // list although it threw.
    EXPECT_THAT(skipped, ElementsAre("last", "failing", "first"));
}

}  // namespace
}  // namespace quorin::test
