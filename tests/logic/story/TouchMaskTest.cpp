/*
 * Runs TouchMask waits on a simulated clock and checks which taps, keys and time-outs end them. A
 * test starts a wait, usually through the fixture's wait(), moves time with advance(), puts taps
 * or key presses in between and compares `heard` with the tags it expects. Times are in
 * milliseconds from the start of the wait, so the order and length of the advances decide what a
 * test proves. TouchMask::instance is shared by the waits of a test: a new wait replaces the
 * pending one, and disposing the instance drops its wait.
 */
#include <gmock/gmock.h>

#include "game/talk/Skip.h"
#include "logic/story/TouchMask.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "support/engine/EngineTest.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Lifecycle.h"

namespace quorin::test {
namespace {

class TouchMaskTest : public EngineTest {
public:
    /// Starts a wait that counts its calls, each with its argument.
    void wait(std::string_view tag, double timeout = kNaN, double delay = kNaN) {
        // The tag goes in as the callback's argument and comes back as `name`, so `heard` shows
        // which wait fired and in what order.
        TouchMask::getInstance()->show([this](const std::string& name) { heard.push_back(name); },
                                       Value::list({Value(tag)}), timeout, delay);
    }
    // The tap costs 20 ms of simulated time, which counts towards the delay and the time-out of a
    // running wait.
    static void tapScreen() {
        Input::tap({500, 400});
        advance(20);
    }
    // False both when there is no instance and when one exists but is not on display, as during
    // the delay.
    static bool isOnDisplay() { return TouchMask::instance && TouchMask::instance->parent(); }

    std::vector<std::string> heard;
};

TEST_F(TouchMaskTest, TapsCountAfterTheDelayAndTheWaitEndsByItselfAtItsTimeOut) {
    const auto below = root->addNew<Quad>(1024, 768);
    int tapsBelow = 0;
    below->addEventListener(TouchEvent::TOUCH, [&](const TouchEvent& e) {
        // Counting just the began phase makes one tap count once, although its end is a touch
        // event too.
        if (e.getTouch(below, TouchPhase::began)) ++tapsBelow;
    });
    wait("a", 3000, 500);
    // The first tap falls at 300 ms, inside the delay of 500, and goes through to the quad. After
    // its 20 ms and another 300 the clock stands at 620, so the next tap ends the wait.
    advance(300);
    tapScreen();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(tapsBelow, 1);
    advance(300);
    EXPECT_TRUE(isOnDisplay());
    tapScreen();
    tapScreen();
    EXPECT_THAT(heard, ::testing::ElementsAre("a"));
    EXPECT_FALSE(isOnDisplay());
    // The catcher is gone, so the second tap reached what lies below.
    EXPECT_EQ(tapsBelow, 2);

    wait("b", 3000, 500);
    // The time-out runs from the start of the wait and not from the end of the delay: nothing at
    // 2900, fired by 3100, where 500 + 3000 would be 3500.
    advance(2900);
    EXPECT_EQ(heard.size(), 1);
    advance(200);
    EXPECT_THAT(heard, ::testing::ElementsAre("a", "b"));
}

TEST_F(TouchMaskTest, ATimeOutShorterThanTheDelayFiresWithoutEverShowing) {
    wait("a", 200, 1000);
    advance(100);
    EXPECT_FALSE(isOnDisplay());
    advance(150);
    EXPECT_THAT(heard, ::testing::ElementsAre("a"));
    // Runs past the 1000 ms of the delay, to show that a wait already ended by its time-out does
    // not put its catcher up afterwards.
    advance(1000);
    EXPECT_FALSE(isOnDisplay());
}

TEST_F(TouchMaskTest, OnlyTheActionKeyAndEnterFireAndNotDuringTheDelay) {
    const struct {
        int key;
        bool fires;
    } cases[] = {{'J', true}, {KeyCode::ENTER, true}, {'K', false}, {KeyCode::SPACE, false}};
    // The wait of 'K' is still pending when the next case begins. The new wait replaces it, so it
    // cannot add to `heard` there.
    for (const auto& c : cases) {
        heard.clear();
        wait("k", kNaN, 300);
        // Struck at 0 ms, within the delay of 300. The list is still empty at 400, so an early
        // press is dropped and not kept until the delay ends.
        Input::pressKey(c.key);
        advance(400);
        EXPECT_TRUE(heard.empty()) << c.key;
        Input::pressKey(c.key);
        advance(20);
        EXPECT_EQ(heard.size(), c.fires ? 1 : 0) << c.key;
    }
}

TEST_F(TouchMaskTest, WithARestAKeyStruckOnThroughTheWaitEndsItNeverButOneThatLayStillDoes) {
    // Presses of J from the start of a wait of 5 s whose taps count after 1.5 s, the keys after a rest of 1
    // s.
    const struct {
        std::vector<double> pressesAt;
        double endsAt;  // NaN: only the time-out ends it.
    } cases[] = {
        {{0, 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000, 3300, 3600, 3900, 4200, 4500}, kNaN},
        {{0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}, kNaN},
        {{0, 900, 1800, 2700, 3600, 4500}, kNaN},
        {{300, 600, 1700}, 1700},  // struck during the delay, then still for a second
        {{1200}, kNaN},            // once during the delay only: it answers nothing by itself
        {{1200, 2300}, 2300},
        {{1600}, 1600},  // first struck once the delay is over
    };
    for (const auto& c : cases) {
        heard.clear();
        TouchMask::getInstance()->show([this] { heard.push_back("k"); }, {}, 5000, 1500);
        // The rest belongs to the wait that is running, so it is set after show(). A press then
        // ends the wait if none came in the 1000 ms before it: gaps of 900 never do, while 600 to
        // 1700 is 1100 and does.
        TouchMask::instance->setKeyRest(1000);
        double now = 0;
        double endedAt = kNaN;
        for (const double at : c.pressesAt) {
            advance(at - now);
            now = at;
            Input::pressKey('J');
            // Looked at right after the press, with no time run in between, so a key that counts
            // has to call back at once.
            if (heard.size() == 1 && isNaN(endedAt)) endedAt = at;
        }
        // Brings each case to 4900 ms whatever its last press was, just short of the time-out. The
        // 200 ms that follow where no key ended the wait then cross 5000.
        advance(4900 - now);
        if (isNaN(c.endsAt)) {
            EXPECT_TRUE(heard.empty()) << c.pressesAt.size();
            advance(200);
            EXPECT_EQ(heard.size(), 1) << "the time-out";
        } else {
            EXPECT_EQ(endedAt, c.endsAt);
            EXPECT_EQ(heard.size(), 1);
        }
    }
}

TEST_F(TouchMaskTest, WithARestKeysStruckOnThroughALongTurnAndHeardTogetherAfterItStillCountAsStruckOn) {
    wait("a", 8000, 300);
    TouchMask::instance->setKeyRest(1000);
    // What the window queued through a turn is heard in the next, each key as having gone as early as the
    // turn before.
    const auto strikeThroughTurn = [](double turnMs, int times) {
        // Taken before the turn runs, because the keys are stamped with its beginning although
        // they are delivered at its end.
        const double turnBegan = Clock::now();
        advance(turnMs);
        for (int i = 0; i < times; ++i) {
            Input::keyDown('J', {}, turnBegan);
            Input::keyUp('J', {}, turnBegan);
        }
    };
    for (int i = 0; i < 8; ++i) strikeThroughTurn(250, 1);
    // The eight turns before stamped their keys 0 to 1750 and delivered the last at 2000. These
    // four are stamped 2000 and arrive at 3100: 250 ms after the last stamp, but 1100 after the
    // last arrival. Measuring by arrival would take that for a rest and end the wait.
    strikeThroughTurn(1100, 4);
    EXPECT_TRUE(heard.empty());
    advance(1000);
    strikeThroughTurn(20, 1);
    EXPECT_THAT(heard, ::testing::ElementsAre("a"));
}

TEST_F(TouchMaskTest, WithARestATapStillEndsTheWaitOnceTheDelayIsOverAndTheNextWaitHasNoRest) {
    wait("a", 5000, 1500);
    TouchMask::instance->setKeyRest(1000);
    for (int i = 0; i < 6; ++i) {
        Input::pressKey('J');
        advance(300);
    }
    tapScreen();
    EXPECT_THAT(heard, ::testing::ElementsAre("a"));
    wait("b", 5000, 300);
    // This press and the next are 400 ms apart. The second ends the wait, which it could not do if
    // the rest of 1000 had carried over from the wait before.
    Input::pressKey('J');
    advance(400);
    Input::pressKey('J');
    advance(20);
    EXPECT_THAT(heard, ::testing::ElementsAre("a", "b"));
}

TEST_F(TouchMaskTest, ANewWaitReplacesThePendingOneAndItsTimeOut) {
    wait("old", 1000);
    advance(800);
    wait("new", 1000);
    // 1700 ms after the old wait began and 900 after the new one: the old time-out at 1000 has
    // passed unheard, and the new one is due at 1800.
    advance(900);
    EXPECT_TRUE(heard.empty());
    advance(150);
    EXPECT_THAT(heard, ::testing::ElementsAre("new"));
}

TEST_F(TouchMaskTest, ACallbackMayStartTheNextWaitAtOnce) {
    int calls = 0;
    const Function chained = [&] {
        // The second wait starts while the first is still calling back, so ending the first must
        // not take down the catcher that its callback has just put up.
        if (++calls == 1) TouchMask::getInstance()->show([&] { ++calls; });
    };
    TouchMask::getInstance()->show(chained);
    tapScreen();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(isOnDisplay());
    tapScreen();
    EXPECT_EQ(calls, 2);
}

TEST_F(TouchMaskTest, AnOpenOptionListRefusesNewWaitsUntilItCloses) {
    wait("before", 1000);
    // Creating the instance is enough to count as an open list; no show() is needed. The refused
    // wait also leaves the pending one alone, which still ends at its time-out.
    const auto list = TalkSelectLogic::getInstance();
    wait("refused");
    advance(1100);
    EXPECT_THAT(heard, ::testing::ElementsAre("before"));
    list->isCloseing = true;
    wait("after");
    tapScreen();
    EXPECT_THAT(heard, ::testing::ElementsAre("before", "after"));
}

TEST_F(TouchMaskTest, APauseHoldsTheTimeOut) {
    wait("a", 1000);
    advance(600);
    // The 2000 ms of the pause do not count: 600 before it and 300 after make 900, and the last
    // 200 pass the 1000.
    ZSetTimeout::stop();
    advance(2000);
    EXPECT_TRUE(heard.empty());
    ZSetTimeout::play();
    advance(300);
    EXPECT_TRUE(heard.empty());
    advance(200);
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(TouchMaskTest, LiesJustBeneathTheSkipButton) {
    const auto skip = Skip::getInstance();
    root->addChild(skip);
    const auto above = root->addNew<Quad>(10, 10);
    // The second wait replaces the first while the catcher is on display already.
    for (const auto tag : {"a", "b"}) {
        wait(tag);
        EXPECT_EQ(root->getChildIndex(TouchMask::instance) + 1, root->getChildIndex(skip)) << tag;
        EXPECT_LT(root->getChildIndex(skip), root->getChildIndex(above)) << tag;
    }
}

TEST_F(TouchMaskTest, DisposingOrLeavingTheSceneDropsTheWaitUncalled) {
    // Disposed at once, still within the delay, so the 2000 ms that follow cover both the moment
    // the catcher would appear and the time-out.
    wait("a", 1000, 500);
    TouchMask::instance->dispose();
    advance(2000);
    EXPECT_FALSE(TouchMask::instance);
    EXPECT_TRUE(root->numChildren() == 0);

    wait("b", 1000);
    Util::turnStage();
    advance(2000);
    EXPECT_FALSE(TouchMask::instance);
    EXPECT_TRUE(heard.empty());
    // The next wait has a catcher of its own.
    wait("c");
    tapScreen();
    EXPECT_THAT(heard, ::testing::ElementsAre("c"));
}

}  // namespace
}  // namespace quorin::test
