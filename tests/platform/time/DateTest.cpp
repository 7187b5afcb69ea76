/*
 * Checks the conversion between milliseconds and local calendar fields, across overflowing fields,
 * a change to summer time and input that is no time.
 */
#include "platform/time/Date.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/time/Clock.h"

namespace quorin {
namespace {

TEST(Date, ReadsAndBuildsLocalTime) {
    Clock::useVirtualTime(Clock::kVirtualDate + 61'250);
    EXPECT_EQ(Date::now(), (Date{2024, 3, 15, 10, 1, 1, 250, 5}));
    EXPECT_EQ(Date::now().time(), Clock::date());
    EXPECT_EQ(Date::startOfDay(Clock::date()), Clock::kVirtualDate - 10 * Date::kHour);

    // One millisecond before the epoch is already 07:59:59.999, as local time here runs eight
    // hours ahead of UTC; weekday 4 is Thursday.
    EXPECT_EQ(Date::at(-1), (Date{1970, 1, 1, 7, 59, 59, 999, 4}));
    // Month 14 of 2023 is February 2024, day 30.9 counts as 30 and so becomes 1 March, and hour 25
    // carries into 2 March.
    EXPECT_EQ(Date::at(Date::timeOf(2023, 14, 30.9, 25))->toString(), "2024-03-02 01:00:00");
}

TEST(Date, FollowsSummerTime) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    EXPECT_EQ(Date::timeOf(2024, 4, 1) - Date::timeOf(2024, 3, 31), 23 * Date::kHour);
    // Noon is just 11 hours after midnight on this day, so taking off 12 hours would land on the
    // day before.
    EXPECT_EQ(Date::startOfDay(Date::timeOf(2024, 3, 31, 12)), Date::timeOf(2024, 3, 31));
}

TEST(Date, WhatIsNoTimeStaysNoTime) {
    for (const double bad : {std::nan(""), HUGE_VAL, -1e300}) {
        EXPECT_FALSE(Date::at(bad));
        EXPECT_TRUE(std::isnan(Date::startOfDay(bad)));
        EXPECT_TRUE(std::isnan(Date::timeOf(2024, bad, 1)));
        EXPECT_TRUE(std::isnan(Date::timeOf(2024, 1, 1, 0, 0, 0, bad)));
    }
}

}  // namespace
}  // namespace quorin
