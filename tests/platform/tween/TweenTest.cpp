/*
 * Runs tweens over objects, records and bare numbers on virtual time and compares positions at
 * chosen moments, mostly halfway. A tween made by the static helpers joins the animation clock,
 * gets its time from there frame by frame, and leaves when it is complete or cancelled. The tests
 * therefore also look at the clock's members, reference counts and the number of living tweens.
 * The last two take the transition curves by name and need no clock.
 */
#include "platform/tween/Tween.h"

#include <gmock/gmock.h>

#include <cmath>

#include "runtime/ClassInfo.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

struct Puppet : Object {
    double x = 0;
    double y = 0;
};

// Listing the fields lets a tween find them by name; a name not listed here is an error when the
// tween is made.
const auto kPuppetClass = defineClass<Puppet>("test.Puppet").field("x", &Puppet::x).field("y", &Puppet::y);

struct TweenTest : test::GameTest {
    Ref<Puppet> puppet = make<Puppet>();
    int completions = 0;
    Function count = [this] { ++completions; };
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactly) {
    int updates = 0;
    std::string farewell;
    const auto tween = Tween::to(puppet, 0.5, {{"x", 0.3}, {"y", NAN}},
                                 {.delay = 0.1,
                                  .onUpdate = [&] { ++updates; },
                                  .onComplete = [&](std::string word) { farewell += word; },
                                  .onCompleteArgs = {"done"}});
    advance(100);
    // Changed as the delay runs out: the start is read now, so halfway lies at 50.3, between 100.3
    // and 0.3.
    puppet->x = 100.3;
    advance(250);
    EXPECT_NEAR(puppet->x, 50.3, 1e-6);

    advance(250);
    // Compared exactly, as start plus difference could miss 0.3 by a rounding error.
    EXPECT_EQ(puppet->x, 0.3);
    // A NaN target leaves its property alone.
    EXPECT_EQ(puppet->y, 0);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_FALSE(AnimationClock::contains(tween));
    // Just the fixture's own reference is left: a finished tween lets go of its target although
    // the tween itself is still held.
    EXPECT_EQ(puppet->refCount(), 1u);

    // A finished tween put back on the clock drops out again without another update or completion.
    // Half a second has 30 frames, hence 30 updates.
    AnimationClock::add(tween);
    advance(100);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(farewell, "done");
    EXPECT_TRUE(AnimationClock::members().empty());
}

TEST_F(TweenTest, MovesRecordKeysAndBareNumbers) {
    // The text "10" serves as a starting number, while "unset" has no start and takes its target
    // without any path to it.
    const Value holder = Value::record({{"tx", "10"}});
    double number = 0;
    Tween::to(holder, 1, {{"tx", 90}, {"unset", 4}}, {.transition = "easeIn"});
    Tween::number(8, 16, 1, [&](double value) { number = value; }, {.transition = "easeOut"});
    advance(500);

    // The curves are cubic: halfway, easeIn gives 0.125 and 10 + 80 * 0.125 = 20, while easeOut
    // gives 0.875 and 8 + 8 * 0.875 = 15.
    EXPECT_NEAR(holder["tx"].toNumber(), 20, 1e-6);
    EXPECT_EQ(holder["unset"].toNumber(), 4);
    EXPECT_NEAR(number, 15, 1e-6);
}

TEST_F(TweenTest, WithNoTimeEndsInTheNextFrameOrAtOnce) {
    Tween::to(puppet, 0, {{"x", 1}}, {.onComplete = count, .instantIfZero = true});
    EXPECT_EQ(puppet->x, 1);
    for (const double seconds : {0.0, -1.0, std::nan("")}) {
        Tween::to(puppet, seconds, {{"y", 2}}, {.onComplete = count});
    }
    // Only the instant tween has completed; the ones with zero, negative or NaN seconds wait for
    // the next frame.
    EXPECT_EQ(completions, 1);

    advanceFrames();
    EXPECT_EQ(puppet->y, 2);
    EXPECT_EQ(completions, 4);
}

TEST_F(TweenTest, StoppedDuringAPauseStaysStopped) {
    const auto other = make<Puppet>();
    auto slide = Tween::to(other, 1, {{"x", 100}}, {.onComplete = count});
    Tween::to(other, 1, {{"y", 100}}, {.onComplete = count});
    Tween::to(puppet, 1, {{"x", 100}}, {.onComplete = count});
    advance(500);

    const auto paused = AnimationClock::members();
    AnimationClock::purge();
    Tween::cancel(slide);
    // The clock is empty at this point, so stopping must reach tweens that are not on it, and must
    // hold when the snapshot puts them back.
    Tween::stopAllOf(puppet);
    for (const auto& member : paused) AnimationClock::add(member);
    advance(500);

    EXPECT_NEAR(puppet->x, 50, 1e-6);
    EXPECT_NEAR(other->x, 50, 1e-6);
    // The other tween of the same target was not cancelled and runs to its end.
    EXPECT_EQ(other->y, 100);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, MayBeCancelledFromItsOwnStep) {
    Ref<Tween> tween;
    std::string seen;
    const auto step = [&, mark = std::string(40, '!')](double) {
        Tween::cancel(tween);
        // Read after the cancelling, so the step's captures must outlive the tween's own hold on
        // them.
        seen += mark[0];
    };
    tween = Tween::number(0, 1, 0, step, {.onUpdate = count, .onComplete = count});
    advanceFrames(2);

    EXPECT_EQ(seen, "!");
    EXPECT_EQ(completions, 0);
    // The local variable is still in scope, so cancel() must have emptied it as well.
    EXPECT_EQ(Census::count("Tween"), 0);
}

TEST_F(TweenTest, MistakesAreReportedOnce) {
    EXPECT_THROW(Tween::to(puppet, 1, {{"wings", 2}}), Error);
    Tween::to(puppet, 1, {{"x", 10}}, {.transition = "wobble"});
    // An update that throws ends its tween: the error is logged once and not again in later
    // frames.
    Tween::to(puppet, 1, {{"y", 10}}, {.onUpdate = [] { fail("snapped"); }, .onComplete = count});
    advance(500);

    // An unknown transition is reported and the tween runs evenly, reaching half of 10.
    EXPECT_NEAR(puppet->x, 5, 1e-6);
    EXPECT_EQ(logged("snapped"), 1);
    EXPECT_TRUE(takeError("snapped"));
    EXPECT_TRUE(takeError("unknown transition: wobble"));
}

TEST_F(TweenTest, ScriptsBuildOneByName) {
    const Value tween = ClassInfo::find("animation.Tween")->createAs<Tween>(puppet, 0.5);
    tween["animate"]("x", 99);
    // Replaces the target 99 for x: after the delay of 0.25 s and half of the 0.5 s, x is 5 and
    // not 49.5.
    tween["moveTo"](10, 20);
    tween.set("delay", 0.25);
    tween.set("onComplete", count);
    // A tween created by name does not start by itself; it has to be put on the clock.
    AnimationClock::add(tween.as<Tween>());
    advance(500);
    EXPECT_NEAR(puppet->x, 5, 1e-6);
    advance(250);
    EXPECT_EQ(puppet->y, 20);
    EXPECT_EQ(completions, 1);
}

TEST(Transition, EveryCurveRunsFromZeroToOneWithoutAJump) {
    for (const char* family : {"", "Sine", "Back", "Bounce", "Elastic"}) {
        for (const char* form : {"easeIn", "easeOut", "easeInOut"}) {
            const std::string name = std::string(form) + family;
            const Transition ease = findTransition(name);
            ASSERT_TRUE(ease) << name;
            EXPECT_NEAR(ease(0), 0, 1e-9) << name;
            EXPECT_NEAR(ease(1), 1, 1e-9) << name;
            // Neighbouring samples lie a thousandth apart, so a break between the pieces of a
            // curve would show as a step above 0.02.
            for (int i = 0; i < 1000; ++i)
                ASSERT_NEAR(ease(i / 1000.0), ease((i + 1) / 1000.0), 0.02) << name;
        }
    }
}

TEST(Transition, CurvesHaveTheirShapes) {
    const std::tuple<const char*, double, double> points[] = {
        {"easeInOut", 0.25, 0.0625},
        {"easeOutSine", 1 / 3.0, 0.5},
        {"easeInBack", 0.42, -0.1},
        {"easeOutBack", 0.58, 1.1},
        {"easeOutBounce", 1 / 2.75, 1},
        {"easeOutBounce", 1.5 / 2.75, 0.75},
        {"easeOutBounce", 2.25 / 2.75, 0.9375},
        {"easeOutElastic", 0.15, 1.3536},
    };
    // Some values can be worked out by hand: easeInOut gives 4 * 0.25^3 = 0.0625, easeOutElastic
    // peaks at 1 + 2^-1.5 = 1.3536.
    for (const auto& [name, ratio, expected] : points) {
        EXPECT_NEAR(findTransition(name)(ratio), expected, 1e-3) << name << " at " << ratio;
    }
}

}  // namespace
}  // namespace quorin
