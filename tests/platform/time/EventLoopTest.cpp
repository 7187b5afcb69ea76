/*
 * Exercises the event loop and its timers, mostly on virtual time, where advancing runs turns
 * without waiting and results can be compared to the millisecond. Callbacks registered as pollers,
 * posts, timers and frame handlers record what they saw, and the assertions read that record once
 * the loop returns. The tests named RealTime go without the fixture and measure real waiting, so
 * they use bounds instead of exact values.
 */
#include "platform/time/EventLoop.h"

#include <gmock/gmock.h>

#include <ctime>
#include <thread>

#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Object.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using Phase = EventLoop::FramePhase;
using EventLoopTest = test::GameTest;

TEST_F(EventLoopTest, ASecondHasSixtyFramesOfWholeMilliseconds) {
    std::vector<double> frames;
    EventLoop::addFrameHandler(Phase::AfterAnimation, [&](double seconds) { frames.push_back(seconds); });
    advance(1000);

    ASSERT_EQ(frames.size(), 60u);
    // A frame lasts 16 2/3 ms, so whole steps alternate: 40 of 17 ms and 20 of 16 ms make exactly
    // 1000.
    EXPECT_THAT(frames, testing::Each(testing::AnyOf(0.016, 0.017)));
    EXPECT_EQ(Clock::now(), Clock::kStart + 1000);
    EXPECT_EQ(Clock::date(), Clock::kVirtualDate + 1000);

    advanceFrames(3);
    EXPECT_EQ(frames.size(), 63u);
    EXPECT_EQ(Clock::now(), Clock::kStart + 1050);
}

TEST_F(EventLoopTest, ATurnKeepsItsOrderAndSurvivesErrors) {
    // Stops one millisecond before the first frame, which is due at 17, so that the timer and the
    // frame fall into the same turn.
    advance(16);
    std::string order;
    const auto step = [&](char name) {
        order += name;
        fail("step {}", name);
    };
    // Registered in reverse, to show that the phase decides the order and not the time of
    // registration.
    EventLoop::addFrameHandler(Phase::AfterAnimation, [&](double) { step('e'); });
    EventLoop::addFrameHandler(Phase::BeforeAnimation, [&](double) { step('d'); });
    Timer::setTimeout([&] { step('c'); }, 1);
    EventLoop::addPoller([&] {
        // Does nothing in turns where the clock still stands at 16, so the letters come from the
        // turn at 17 alone.
        if (Clock::now() == Clock::kStart + 16) return;
        // A post made by a poller still runs in this turn, after the pollers and before the
        // timers.
        EventLoop::post([&] { step('b'); });
        step('a');
    });
    EXPECT_TRUE(advanceUntil([&] { return !order.empty(); }));

    EXPECT_EQ(order, "abcde");
    // Each of the five steps throws after noting its letter; the loop logs the error and goes on
    // to the next stage.
    EXPECT_EQ(logged("step "), 5);
    allowErrors("step ");
}

TEST_F(EventLoopTest, HooksMayChangeTheHooks) {
    std::string calls;
    EventLoop::HookId first = 0;
    EventLoop::HookId second = 0;
    // The forty letters are too long to lie inside the string object. They are read after the
    // poller has removed itself, so the loop must keep a running callable alive until it returns.
    first = EventLoop::addPoller([&, name = std::string(40, 'a')] {
        EventLoop::remove(first);
        EventLoop::remove(second);
        EventLoop::addPoller([&] { calls += 'c'; });
        calls += name[0];
    });
    second = EventLoop::addPoller([&] { calls += 'b'; });

    EventLoop::turn();
    // The second poller was removed before its go and stays silent, and the one added meanwhile
    // waits for the next turn.
    EXPECT_EQ(calls, "a");
    EventLoop::turn();
    EXPECT_EQ(calls, "ac");
}

TEST_F(EventLoopTest, ObjectsAreFreedOnlyWhenTheTurnEnds) {
    struct Pebble : Object {};
    auto pebble = make<Pebble>();
    int seenInTurn = 0;
    EventLoop::post([&] { pebble = nullptr; });
    // A nested turn is refused with an error. Were it run, its end would free the pebble, and the
    // next post would count 0.
    EventLoop::post([] { EventLoop::turn(); });
    EventLoop::post([&] { seenInTurn = Census::count("Pebble"); });
    EventLoop::turn();

    EXPECT_TRUE(takeError("inside itself"));
    EXPECT_EQ(seenInTurn, 1);
    EXPECT_EQ(Census::count("Pebble"), 0);
}

TEST_F(EventLoopTest, PendingIoHoldsVirtualTimeStill) {
    double answeredAt = 0;
    std::jthread worker;
    Timer::setTimeout(
        [&] {
            // The token is taken on the loop's thread before the worker starts, so time cannot
            // slip on in between. It lives in the worker's callable and is released after the
            // answer has been posted.
            worker = std::jthread([&, io = PendingIo::begin()] {
                std::this_thread::sleep_for(30ms);
                EventLoop::post([&] { answeredAt = Clock::now(); });
            });
        },
        5);
    advance(100);

    // The worker took 30 real milliseconds, yet virtual time stood at 5 until the answer was in.
    EXPECT_EQ(answeredAt, Clock::kStart + 5);
    EXPECT_EQ(Clock::now(), Clock::kStart + 100);
}

TEST_F(EventLoopTest, IoThatNeverEndsLetsGoOfTimeAtLast) {
    // Real milliseconds for which pending work may hold up virtual time; after that the clock
    // moves on although the token is still held.
    EventLoop::setIoPatience(20);
    const double began = Clock::stopwatch();
    const auto io = PendingIo::begin();

    EXPECT_FALSE(advanceUntil([] { return false; }, 5000));
    EXPECT_EQ(Clock::now(), Clock::kStart + 5000);
    EXPECT_GE(Clock::stopwatch() - began, 20);
}

TEST_F(EventLoopTest, QuitEndsTheRunAndADriverReplacesIt) {
    Timer::setTimeout([] { EventLoop::quit(3); }, 250);
    EXPECT_EQ(EventLoop::run(), 3);
    EXPECT_EQ(Clock::now(), Clock::kStart + 250);

    // With a driver set, run() calls it instead of looping by itself, and returns 0 once it comes
    // back.
    EventLoop::setDriver([] { EventLoop::runFor(50); });
    EXPECT_EQ(EventLoop::run(), 0);
    EXPECT_EQ(Clock::now(), Clock::kStart + 300);
}

// Processor time of the calling thread, in milliseconds. It stands still while the thread sleeps,
// which lets the test below tell work from waiting.
double threadProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

TEST_F(EventLoopTest, AWatcherIsToldWhatEachFrameAndTheTurnsBeforeItCost) {
    constexpr double kWorkMs = 4;
    constexpr auto kSleep = 20ms;
    constexpr double kSleepMs = std::chrono::duration<double, std::milli>(kSleep).count();
    EventLoop::addFrameHandler(Phase::AfterAnimation, [](double) {
        // Spins on processor time and not on wall time, so the full 4 ms of work are done even if
        // the thread is interrupted.
        for (const double until = threadProcessorMs() + kWorkMs; threadProcessorMs() < until;) {
        }
    });
    std::vector<EventLoop::FrameCost> costs;
    EventLoop::watchFrames([&](const EventLoop::FrameCost& cost) { costs.push_back(cost); });
    advanceFrames(1);
    // This sleep lies in a turn between two frames and is charged to the second one: at least 24
    // ms of wall time, but little more processor time than the first.
    EventLoop::post([kSleep] { std::this_thread::sleep_for(kSleep); });
    EventLoop::turn();
    advanceFrames(1);
    EventLoop::watchFrames(nullptr);
    advanceFrames(1);

    // The third frame came after the watcher was taken off, so it left no entry.
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_GE(costs[0].processorMs, kWorkMs);
    // The tenth allows for small differences between the two clocks.
    EXPECT_GE(costs[0].wallMs, costs[0].processorMs * 0.9);
    EXPECT_GE(costs[1].processorMs, kWorkMs);
    EXPECT_GE(costs[1].wallMs, kWorkMs + kSleepMs);
    EXPECT_LT(costs[1].processorMs, costs[1].wallMs - kSleepMs / 2);
}

TEST(RealTime, TheLoopSleepsBetweenFramesAndNeverRunsFast) {
    const double began = Clock::stopwatch();
    const std::clock_t processorBefore = std::clock();
    EventLoop::runFrames(13);

    // Thirteen frames have twelve gaps of 16 2/3 ms between them, which makes 200 ms even if the
    // first frame comes at once.
    EXPECT_GE(Clock::stopwatch() - began, 200);
    // A loop that spun instead of sleeping would use up far more than this tenth of a second.
    EXPECT_LT(std::clock() - processorBefore, CLOCKS_PER_SEC / 10);
    EXPECT_NEAR(Clock::date(), std::time(nullptr) * 1000.0, 5000);
}

TEST(RealTime, AStallIsNeitherSeenInsideItsTurnNorMadeUpAfterwards) {
    int ticks = 0;
    Timer::setInterval([&] { ++ticks; }, 20);
    EventLoop::post([] {
        const double before = Clock::now();
        std::this_thread::sleep_for(150ms);
        // Time is read once for a turn, so a callback that stalls sees no change.
        EXPECT_EQ(Clock::now(), before);
    });
    EventLoop::turn();
    ticks = 0;
    EventLoop::turn();
    // The interval came due about seven times in 150 ms, but fires once.
    EXPECT_EQ(ticks, 1);

    const double afterStall = Clock::now();
    EventLoop::runFrames(3);
    // Nine frames were missed; if they were made up, these three would run without waiting.
    EXPECT_GE(Clock::now() - afterStall, 50);
}

using TimerTest = test::GameTest;

TEST_F(TimerTest, FiresByDueTimeThenByAgeWithItsArguments) {
    std::vector<std::string> calls;
    const Function note = [&](std::string name) {
        calls.push_back(fmt::format("{}@{}", name, Clock::now() - Clock::kStart));
    };
    Timer::setTimeout(note, 30, "late");
    Timer::setInterval(note, 15, "every");
    Timer::setTimeout(note, 14.2, "rounded");
    // Zero, negative and NaN delays count as one millisecond.
    for (const double delay : {0.0, -5.0, std::nan("")}) Timer::setTimeout(note, delay, "soon");
    Timer::clear(Timer::setTimeout(note, 10, "cleared"));
    EXPECT_EQ(Timer::setTimeout(nullptr, 10), 0);
    advance(45);

    // 14.2 is rounded up to 15, where the interval goes first because it was set earlier; at 30
    // the older timeout precedes the interval in the same way.
    EXPECT_THAT(calls, ElementsAre("soon@1", "soon@1", "soon@1", "every@15", "rounded@15", "late@30",
                                   "every@30", "every@45"));
    EXPECT_EQ(Timer::pendingCount(), 1);
}

TEST_F(TimerTest, CallbacksMayClearAndSetTimers) {
    int ticks = 0;
    Timer::Id interval = 0;
    Timer::Id rival = 0;
    interval = Timer::setInterval(
        [&] {
            Timer::clear(rival);
            // Must come before the error, which leaves the callback at once. An interval that
            // fails is not cleared for that alone, or there would be no second tick.
            if (++ticks == 2) Timer::clear(interval);
            fail("tick");
        },
        10);
    // Due in the same millisecond as the interval but set later, so clearing it there has to count
    // within the turn.
    rival = Timer::setTimeout([] { ADD_FAILURE() << "cleared in the same turn"; }, 10);
    int rounds = 0;
    Function again;
    again = [&] {
        ++rounds;
        Timer::setTimeout(again, 0);
    };
    Timer::setTimeout(again, 0);
    advance(50);

    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(Timer::isPending(interval));
    // A zero delay set inside a callback falls due one millisecond later, which gives 50 rounds in
    // 50 ms and not an endless turn.
    EXPECT_EQ(rounds, 50);
    EXPECT_TRUE(takeError("timerErr:tick"));
}

TEST_F(TimerTest, IgnoresTheDeviceClockBeingSet) {
    bool fired = false;
    Timer::setTimeout([&] { fired = true; }, 100);
    // Moves the date on by an hour; timers go by Clock::now() and still need their 100 ms.
    Clock::setVirtualDate(Clock::date() + 3'600'000);
    advance(99);
    EXPECT_FALSE(fired);
    advance(1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(Clock::date(), Clock::kVirtualDate + 3'600'100);
}

}  // namespace
}  // namespace quorin
