/*
 * Feeds made-up finger strokes to a gesture recogniser and checks which registered callback runs,
 * then exercises the developer text field that one series of strokes opens. A stroke goes through
 * begin, moves and end, and the test clock then advances, because a sequence must be finished
 * within a time limit. Callbacks append to a shared list that no test clears halfway, so a later
 * check also shows that nothing more has run. The field tests also read and change state outside
 * the fixture: the application settings, the debug connection and the global store.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "movie/debug/DrawLogic.h"
#include "platform/font/TextInput.h"
#include "platform/time/Clock.h"
#include "support/GameTest.h"
#include "tooles/store/SaveGlobalLogic.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using testing::ElementsAre;

constexpr double kPi = std::numbers::pi;

// In the data below r is the sum of lr and rr, with a positive turn placed in rr and a negative
// one in lr. Without folds the "zd" key is left out altogether instead of holding an empty list.
Value descriptor(double r, double lr, double rr, std::initializer_list<double> folds = {}) {
    const Value stroke = Value::record({{"r", r}, {"lr", lr}, {"rr", rr}});
    if (folds.size() != 0) {
        const Value zd = Value::list();
        for (const double fold : folds) zd.push(fold);
        stroke.set("zd", zd);
    }
    return stroke;
}

class DrawLogicTest : public test::GameTest {
protected:
    void SetUp() override {
        gestures = make<DrawLogic>();
        // The strokes below go in steps of 150, well over this length, while the tap goes only 50
        // and so counts as no stroke.
        gestures->minCheckLen = 100;
    }

    /// Draws a stroke through the points, from the first.
    void draw(std::initializer_list<Point> points) {
        // The list needs at least one point, since the first is read without a check.
        gestures->strokeBegin(*points.begin());
        for (auto point = points.begin() + 1; point != points.end(); ++point) gestures->strokeMove(*point);
        gestures->strokeEnd();
        // The clock stands still during a stroke and moves 100 ms after it, so consecutive strokes
        // are 100 ms apart.
        advance(100);
    }
    void straight() { draw({{0, 0}, {150, 0}, {300, 0}}); }
    void corner() { draw({{0, 0}, {150, 0}, {300, 0}, {300, 150}, {300, 300}}); }

    Ref<DrawLogic> gestures;
    std::vector<std::string> ran;
};

TEST_F(DrawLogicTest, StrokesAreMatchedWithinTheTolerance) {
    const Value straightLine = descriptor(0, 0, 0);
    // The tolerance is π, inclusive: a total of π still passes for 0 and π + 0.01 does not. Folds
    // obey the same limit one by one, so 1.5 against -1.5 differs by 3.0 and passes, while 1.5
    // against -1.7 differs by 3.2 and fails. A differing number of folds fails whichever side has
    // more.
    const struct {
        Value drawn;
        Value expected;
        bool matches;
    } cases[] = {
        {descriptor(0, 0, 0), straightLine, true},
        {descriptor(kPi, 0, kPi), straightLine, true},
        {descriptor(kPi + 0.01, 0, kPi + 0.01), straightLine, false},
        {descriptor(1.5, 0, 1.5, {1.5}), straightLine, false},
        {descriptor(0, 0, 0), descriptor(1.5, 0, 1.5, {1.5}), false},
        {descriptor(1.5, 0, 1.5, {1.5}), descriptor(1.5, 0, 1.5, {-1.5}), true},
        {descriptor(1.5, 0, 1.5, {1.5}), descriptor(1.5, 0, 1.5, {-1.7}), false},
        {descriptor(1.5, 0, 1.5, {1.5}), descriptor(1.5, 0, 1.5, {1.5, 1.5}), false},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(DrawLogic::matches(row.drawn, row.expected), row.matches)
            << row.drawn["r"].toNumber() << " " << row.expected["r"].toNumber();
    }
}

TEST_F(DrawLogicTest, ASequenceRunsWhenItsLastStrokeIsDrawnInTime) {
    gestures->addCheckArr(Value::list({descriptor(0, 0, 0), descriptor(kPi / 2, 0, kPi / 2, {kPi / 2})}),
                          Function([&] { ran.push_back("corner"); }));
    straight();
    // A tap changes nothing.
    draw({{0, 0}, {50, 0}});
    corner();
    EXPECT_THAT(ran, ElementsAre("corner"));

    // The corner now starts 2600 ms after the straight line ends, the 100 ms from draw() included,
    // which is too late. In the first round the gap was 200 ms, tap included.
    straight();
    advance(2500);
    corner();
    EXPECT_THAT(ran, ElementsAre("corner"));
}

TEST_F(DrawLogicTest, OfTwoSequencesCompletedTogetherTheLaterRegisteredWins) {
    gestures->addCheckArr(Value::list({descriptor(0, 0, 0), descriptor(0, 0, 0)}),
                          Function([&] { ran.push_back("first"); }));
    gestures->addCheckArr(Value::list({descriptor(0, 0, 0), descriptor(0, 0, 0)}),
                          Function([&] { ran.push_back("second"); }));
    gestures->addCheckArr(Value::list({descriptor(0, 0, 0), descriptor(0, 0, 0), descriptor(0, 0, 0)}),
                          Function([&] { ran.push_back("longer"); }));
    // Both short sequences are complete at the second stroke. One entry after three strokes shows
    // that a match uses up its strokes: otherwise the third would complete "longer" or a short
    // sequence once more.
    straight();
    straight();
    straight();
    EXPECT_THAT(ran, ElementsAre("second"));
}

TEST_F(DrawLogicTest, AFoldStillTurningWhenTheFingerLiftsIsNoFold) {
    std::vector<Value> folds;
    gestures->addCheckArr(Value::list({descriptor(kPi / 2, 0, kPi / 2)}),
                          Function([&] { ran.push_back("open"); }));
    // Only one step follows the turn, where corner() has two. The expected record has no folds,
    // and since fold counts must be equal, it would not match if this turn were counted.
    draw({{0, 0}, {150, 0}, {300, 0}, {300, 150}});
    EXPECT_THAT(ran, ElementsAre("open"));
}

TEST_F(DrawLogicTest, ATurnAcrossTheLeftwardHeadingKeepsItsOwnRule) {
    // Heading left and a little up (-3 rad), then right and down (0.5 rad): the turn is taken as +5.42 rad,
    // where the usual wrap by 2π would give -2.78.
    const Point bend{150 * std::cos(-3.0), 150 * std::sin(-3.0)};
    const Point on{bend.x + 150 * std::cos(0.5), bend.y + 150 * std::sin(0.5)};
    // A second step on the same heading lets the turn finish before the finger lifts, so that it
    // counts as a fold.
    const Point further{on.x + 150 * std::cos(0.5), on.y + 150 * std::sin(0.5)};
    // This comes to 4 - 3π, about -5.42, and is negated below to give the positive turn.
    const double turn = 3.5 - 3 * kPi + 0.5;
    gestures->addCheckArr(Value::list({descriptor(-turn, 0, -turn, {-turn})}),
                          Function([&] { ran.push_back("rule"); }));
    // The two expected turns, 5.42 and -2.78, lie 8.2 apart, more than twice the tolerance, so one
    // stroke cannot match both. This one is registered later and would win a tie.
    gestures->addCheckArr(Value::list({descriptor(3.5 - 2 * kPi, 3.5 - 2 * kPi, 0, {3.5 - 2 * kPi})}),
                          Function([&] { ran.push_back("wrap"); }));
    draw({{0, 0}, bend, on, further});
    EXPECT_THAT(ran, ElementsAre("rule"));
}

TEST_F(DrawLogicTest, FourStrokesOpenTheDeveloperField) {
    // A corner to the right, a straight line, a corner, a straight line.
    corner();
    straight();
    corner();
    EXPECT_FALSE(gestures->zinput);
    straight();
    // An assertion that ends the test, because the lines below dereference the field.
    ASSERT_TRUE(gestures->zinput);
    EXPECT_TRUE(gestures->zinput->parent());

    // A typed address is the first word alone.
    Util::appConfig.set("debug", "true");
    gestures->typeLine("  127.0.0.1:1 and more ");
    EXPECT_EQ(DebugClientConn::getInstance()->path, "127.0.0.1:1");
    // Taking the line removes the field from its parent, but the object itself stays.
    EXPECT_FALSE(gestures->zinput->parent());
}

TEST_F(DrawLogicTest, TheHiddenLabelComesBackFromItsStoredForm) {
    const std::string stored = DrawLogic::encrypt("调试 ab", 3);
    EXPECT_NE(stored, "调试 ab");
    EXPECT_EQ(DrawLogic::encrypt(stored, -3), "调试 ab");
    // Characters are shifted by the key and their order is reversed: "abc" becomes "bcd", read
    // backwards "dcb". The negated key therefore undoes both steps.
    EXPECT_EQ(DrawLogic::encrypt("abc", 1), "dcb");
}

TEST_F(DrawLogicTest, TheFieldRunsCommandsOnlyForADebugBuildExceptTheWayOut) {
    std::vector<std::string> runs;
    for (const char* name : {"removeautostartclass", "showlog"}) {
        // The name is copied because the loop variable changes, while the log is shared by
        // reference so that both commands write to one list.
        DebugUDP::addCommend(name, Function([&runs, name](const std::string& parameter) {
                                 runs.push_back(std::string(name) + ":" + parameter);
                             }));
    }
    gestures->serverdebug();
    Util::appConfig.set("debug", "false");
    // With debug off, one of the two registered commands leaves an entry. Nothing follows its
    // colon because no parameter was typed.
    for (const char* typed : {"showlog", "removeautostartclass", "server a;b"}) {
        gestures->zinput->setText(typed);
        gestures->pressIcon();
    }
    EXPECT_THAT(runs, ElementsAre("removeautostartclass:"));

    gestures->typeLine("server a;b");
    EXPECT_EQ(SaveGlobalLogic::getInstance()->getObject("server"), "a;b");
    gestures->typeLine("showlog now");
    EXPECT_THAT(runs, ElementsAre("removeautostartclass:"));

    Util::appConfig.set("debug", "true");
    // Unlike an address, a command's parameter is the whole rest of the line, spaces included.
    gestures->typeLine("showlog now and then");
    gestures->zinput->setText("showlog");
    gestures->pressIcon();
    // Without a parameter the command removes the stored server entry.
    gestures->typeLine("server");
    EXPECT_THAT(runs, ElementsAre("removeautostartclass:", "showlog:now and then", "showlog:"));
    EXPECT_TRUE(SaveGlobalLogic::getInstance()->getObject("server").isAbsent());
}

}  // namespace
}  // namespace quorin
