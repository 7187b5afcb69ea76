/*
 * Steps the game clock by hand and watches timers, intervals and pauses. Time moves only through
 * frameOf, so each frame has a known length and the order of firing can be spelled out. Timers
 * need a started screen, which the fixture provides and one test leaves out.
 */
#include "tooles/ZSetTimeout.h"

#include "platform/display/Screen.h"
#include "support/GameTest.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Pause.h"

namespace quorin {
namespace {

// Counts the frames it receives, which shows whether a pause held it.
class Ticker : public Object, public Animatable {
public:
    void advanceTime(double) override { ++ticks; }
    int ticks = 0;
};

Ref<Ticker> startTicker() {
    auto ticker = make<Ticker>();
    AnimationClock::add(ticker);
    return ticker;
}

class GameClockTest : public test::GameTest {
protected:
    GameClockTest() { screen->start(); }
    // Tests count in milliseconds, but the clock takes seconds.
    static void frameOf(double ms) { AnimationClock::advanceTime(ms / 1000); }

    Ref<Screen> screen = make<Screen>(Rect{0, 0, 1024, 768});
    std::string fired;
    Function note = [this](const std::string& name) { fired += name; };
};

using ZSetTimeoutWithoutScreenTest = test::GameTest;

TEST_F(ZSetTimeoutWithoutScreenTest, SetsNothing) {
    // An id of 0 means that no timer was set.
    EXPECT_EQ(ZSetTimeout::setTimeout([] {}, 1), 0);
    EXPECT_EQ(ZSetTimeout::timeoutLen(), 0);
}

// Order of setting beats due time: "a" at 500 fires before "b" at 100. "c", set during the frame
// with no delay, still fires in it, while "late" is due at 601 and remains, as does the NaN timer.
// The exception does not stop the rest.
TEST_F(GameClockTest, DueTimeoutsFireInTheOrderOfSetting) {
    EXPECT_EQ(ZSetTimeout::setTimeout(note, 500, "a"), 2);
    ZSetTimeout::Id doomed = 0;
    ZSetTimeout::setTimeout(
        [&] {
            ZSetTimeout::setTimeout(note, 0, "c");
            ZSetTimeout::setTimeout(note, 1, "late");
            ZSetTimeout::clearTimeout(doomed);
            fail("boom");
        },
        200);
    doomed = ZSetTimeout::setTimeout(note, 100, "cleared");
    ZSetTimeout::setTimeout(note, 100, "b");
    ZSetTimeout::setTimeout(note, kNaN, "never");

    frameOf(600);
    EXPECT_EQ(fired, "abc");
    EXPECT_EQ(ZSetTimeout::timeoutLen(), 2);
    EXPECT_TRUE(takeError("SetTimeoutErr:boom"));
}

// The due time moves on by 100 per firing, not to the present. Frames end at 350, 366, 382, 398
// and 414, so the marks 100, 200 and 300 fire in the first three, nothing at 398, and 400 at 414.
TEST_F(GameClockTest, AnIntervalMakesUpOneMissedPeriodInEachFrame) {
    ZSetTimeout::setInterval(note, 100, "x");
    for (const double ms : {350, 16, 16, 16, 16}) {
        frameOf(ms);
        fired += ".";
    }
    EXPECT_EQ(fired, "x.x.x..x.");
}

TEST_F(GameClockTest, ClearingTakesOneTimerFromOneList) {
    ZSetTimeout::setTimeout(note, 1, "older");
    ZSetTimeout::setTimeout(note, 1, "newer ");
    const auto interval = ZSetTimeout::setInterval(note, 1, "interval");
    // Clearing by function removes the oldest match alone. An interval's id, null, 0 and -1 remove
    // nothing.
    for (const Value& timer : {Value(note), Value(interval), Value(), Value(0), Value(-1)}) {
        ZSetTimeout::clearTimeout(timer);
    }
    frameOf(1);
    EXPECT_EQ(fired, "newer interval");
}

TEST_F(GameClockTest, ATimeoutThatRearmsItselfLetsTheFrameEnd) {
    Function again;
    // Captures itself by reference, so the variable must outlive the frame that calls it.
    again = [&] { ZSetTimeout::setTimeout(again, 0); };
    again();
    ZSetTimeout::setInterval(note, 0, "x");
    frameOf(16);
    EXPECT_EQ(fired, "x");
    EXPECT_EQ(ZSetTimeout::timeoutLen(), 2);
}

TEST_F(GameClockTest, DisposalDropsTheTimersAndStartsAfresh) {
    ZSetTimeout::setTimeout(note, 50, "dropped");
    frameOf(20);
    ZSetTimeout::getInstance()->dispose();
    EXPECT_TRUE(Util::instanceManage.empty());

    // Ids begin at 2 again and the local time at 0, so the 20 ms already run do not count.
    EXPECT_EQ(ZSetTimeout::setTimeout(note, 50, "fresh"), 2);
    EXPECT_EQ(ZSetTimeout::localNow(), 0);
    frameOf(50);
    EXPECT_EQ(fired, "fresh");
}

TEST_F(GameClockTest, APauseFreezesWhatWasRunningButNotTheExemptOrTheNew) {
    const auto frozen = startTicker();
    const auto exempt = startTicker();
    const auto disposed = startTicker();
    Util::addNoPause(exempt);
    ZSetTimeout::setTimeout(note, 100, "x");

    Util::pauseAll(true);
    const auto late = startTicker();
    // Disposed while paused, so resuming must not bring it back.
    disposed->dispose();
    // The paused 5000 ms do not count for the timer: 99 is too early and 100.5 is enough. The
    // frozen ticker misses this frame, which gives 2 ticks against 3.
    frameOf(5000);
    Util::pauseAll(false);
    frameOf(99);
    EXPECT_EQ(fired, "");
    frameOf(1.5);
    EXPECT_EQ(fired, "x");
    EXPECT_EQ((std::vector{frozen->ticks, exempt->ticks, late->ticks, disposed->ticks}),
              (std::vector{2, 3, 3, 0}));
}

TEST_F(GameClockTest, APauseLastsUntilItsLastOwnerResumes) {
    Util::addPauseModifyListener([&] { fired += Util::isPauseing() ? "1" : "0"; });
    Util::pauseAll(false);
    Util::pauseAll(true, "bag");
    // The same owner counts once, so one release is enough for "bag".
    Util::pauseAll(true, "bag");
    // Lowers the flag that listeners read but keeps the owners, so the real pause goes on.
    // Releasing "stranger" changes nothing, as it never paused.
    Util::setIsPauseing(false);
    Util::pauseAll(true, screen);
    Util::pauseAll(false, "stranger");
    Util::pauseAll(false, "bag");
    EXPECT_TRUE(Util::realIsPauseing());
    EXPECT_EQ(fired, "10");

    Util::pauseAll(false, screen);
    EXPECT_FALSE(Util::realIsPauseing());
    // Releasing the last owner reports 1 and then 0 once more.
    EXPECT_EQ(fired, "1010");
}

}  // namespace
}  // namespace quorin
