/*
 * Checks the server clock, due times, duration texts, designer dates and version comparison. The
 * clock test moves the device clock itself, while the others pass their times in and do not depend
 * on it.
 */
#include "tooles/util/Time.h"

#include "platform/time/Clock.h"
#include "platform/time/Date.h"
#include "support/GameTest.h"

namespace quorin {
namespace {

using TimeTest = test::GameTest;

// Gives a moment in May 2024 in milliseconds; the hour and minute default to midnight.
double may(int day, int hour = 0, int minute = 0) {
    return Date::timeOf(2024, 5, day, hour, minute);
}

TEST_F(TimeTest, TheServerClockFollowsTheDeviceInShortSteps) {
    EXPECT_EQ(Util::timestamp(), Clock::date());
    Util::setTimestamp(1e6);
    // NaN is ignored and the earlier setting stays.
    Util::setTimestamp(kNaN);
    advance(30'000);
    EXPECT_EQ(Util::timestamp(), 1e6 + 30'000);
    // A forward jump of a day counts as 10 seconds, but a step back counts in full: 40,000 -
    // 60,000 = -20,000.
    Clock::setVirtualDate(Clock::date() + Date::kDay);
    EXPECT_EQ(Util::timestamp(), 1e6 + 40'000);
    Clock::setVirtualDate(Clock::date() - Date::kMinute);
    EXPECT_EQ(Util::timestamp(), 1e6 - 20'000);
}

// With a cycle of 6 hours from 0 the marks are 0, 6, 12 and 18. The result is strictly later than
// now, so 12:00 gives 18:00. Without a cycle the time recurs daily.
TEST_F(TimeTest, FindsTheNextDueMoment) {
    const struct {
        const char* time;
        double cycle, now, due;
    } cases[] = {{"4", 24, may(1, 3, 10), may(1, 4)},
                 {"4", 24, may(1, 4, 30), may(2, 4)},
                 {"0", 6, may(1, 12), may(1, 18)},
                 {"0", 6, may(1, 23, 10), may(2)},
                 {"10:30", kNaN, may(1, 9, 50), may(1, 10, 30)},
                 {"10:30", kNaN, may(1, 10, 5), may(2, 10, 30)}};
    for (const auto& c : cases) EXPECT_EQ(Util::getTimeout(c.time, c.cycle, c.now), c.due) << c.time;
}

// Exactly 24 hours stays in hours; beyond that days are rounded up, so 25 hours read as 2 days.
// Half a second has no whole unit and gives an empty text in type 1, while zero gives "00:00".
TEST_F(TimeTest, WritesDurations) {
    const std::tuple<double, int, const char*> cases[] = {{0, 1, "00:00"},
                                                          {500, 1, ""},
                                                          {3'725'000, 0, "01:02:05"},
                                                          {3'725'000, 1, "1小时2分5秒"},
                                                          {3'725'000, 2, "02:05"},
                                                          {86'400'000, 0, "24:00:00"},
                                                          {90'000'000, 0, "2 天"},
                                                          {172'800'000, 0, "2 天"}};
    for (const auto& [ms, type, text] : cases) EXPECT_EQ(Util::getTimeToString(ms, type), text);
}

// A lone number counts days from the base, so 1.5 is noon on the next day. A date with two parts
// gives 0, but one with three unreadable parts gives NaN.
TEST_F(TimeTest, ReadsDesignerTimes) {
    EXPECT_EQ(Util::formatTimeFromString("1.5", may(1)), may(2, 12));
    EXPECT_EQ(Util::formatTimeFromString("2024.5.3 7:20"), may(3, 7, 20));
    EXPECT_EQ(Util::formatTimeFromString("2024.5 7:20"), 0);
    EXPECT_EQ(Util::formatTimeFromString(std::nullopt), 0);
    EXPECT_TRUE(isNaN(Util::formatTimeFromString("a.b.c")));
}

TEST_F(TimeTest, ComparesVersionsByNumber) {
    for (const char* above : {"1.0.18", "1.0.100", "2.0.0", "1.1"})
        EXPECT_TRUE(Util::checkVersion(above, ">", "1.0.17"));
    for (const char* other : {"1.0.17", "1.0.9", "1.0", "x.9.9", ""})
        EXPECT_FALSE(Util::checkVersion(other, ">", "1.0.17"));
    // With just two parts on the right even 9.9.9 does not pass.
    EXPECT_FALSE(Util::checkVersion("9.9.9", ">", "1.0"));
}

}  // namespace
}  // namespace quorin
