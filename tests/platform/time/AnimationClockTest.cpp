/*
 * Lets small recording objects ride the animation clock and compares the letters they leave with
 * the order expected. Runners join as they are built and append to one shared string. A frame
 * hands that string over and empties it, so an expectation covers just the ticks since the last
 * look.
 */
#include "platform/time/AnimationClock.h"

#include "support/GameTest.h"

namespace quorin {
namespace {

std::string steps;

struct Runner : Object, Animatable {
    explicit Runner(char name) : name(name) { AnimationClock::add(this); }
    void advanceTime(double time) override {
        steps += name;
        seconds += time;
        // Emptied before the call, so an action runs in one tick even if it throws.
        if (const auto once = std::exchange(action, nullptr)) once();
    }

    char name;
    double seconds = 0;
    std::function<void()> action;
};

struct AnimationClockTest : test::GameTest {
    static std::string frame() {
        advanceFrames();
        return std::exchange(steps, "");
    }

    Ref<Runner> a = make<Runner>('a');
    Ref<Runner> b = make<Runner>('b');
    Ref<Runner> c = make<Runner>('c');
};

TEST_F(AnimationClockTest, TicksInOrderOfJoiningUnlessSuspended) {
    // Joining twice keeps the first place, and a null member is ignored.
    AnimationClock::add(a);
    AnimationClock::add(Ref<Runner>());
    EXPECT_EQ(frame(), "abc");

    AnimationClock::setSuspended(true);
    advance(983);
    EXPECT_EQ(steps, "");
    AnimationClock::setSuspended(false);
    advance(500);
    // 0.017 s from the first frame plus 0.5 s at the end; the 983 ms suspended are not made up.
    EXPECT_NEAR(c->seconds, 0.517, 1e-9);
}

TEST_F(AnimationClockTest, MayBeChangedDuringATick) {
    // b loses its tick in this very frame; a, now last, and the new d wait for the next one. The
    // error does not cost c its tick.
    a->action = [&] {
        AnimationClock::remove(b);
        AnimationClock::remove(a);
        AnimationClock::add(a);
        make<Runner>('d');
        fail("tripped");
    };
    EXPECT_EQ(frame(), "ac");
    EXPECT_TRUE(takeError("tripped"));
    EXPECT_EQ(frame(), "cad");

    c->action = [&] {
        AnimationClock::purge();
        AnimationClock::add(b);
    };
    EXPECT_EQ(frame(), "c");
    EXPECT_EQ(frame(), "b");
    // The clock alone held d, so the purge let it go.
    EXPECT_EQ(Census::count("Runner"), 3);
}

TEST_F(AnimationClockTest, APauseTakesOffOnlyThoseWhoWereThere) {
    const auto paused = AnimationClock::members();
    for (const auto& member : paused) AnimationClock::remove(member);
    // Joins during the pause and so is not in the snapshot; it ticks on and stands first
    // afterwards.
    make<Runner>('d');
    EXPECT_EQ(frame(), "d");
    EXPECT_FALSE(AnimationClock::contains(AnimationClock::Member::of(b.get())));

    for (const auto& member : paused) AnimationClock::add(member);
    EXPECT_EQ(frame(), "dabc");
    EXPECT_TRUE(AnimationClock::contains(AnimationClock::Member::of(b.get())));
}

}  // namespace
}  // namespace quorin
