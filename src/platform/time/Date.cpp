/*
 * Converts between milliseconds since 1970 UTC and local calendar fields through the C library's
 * localtime_r and mktime. at splits a time into fields, timeOf joins fields into a time, and
 * startOfDay runs one after the other with the time of day left at zero. Input out of range gives
 * an empty optional or NaN.
 */
#include "platform/time/Date.h"

#include <cmath>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "platform/time/Clock.h"

namespace quorin {
namespace {

constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();
// 8.64e15 milliseconds to either side of 1970, which is below 2 to the 53rd, so whole milliseconds
// stay exact in a double.
constexpr double kFarthestTime = 100'000'000 * Date::kDay;
constexpr double kLargestField = 1e9;
constexpr int kFirstCalendarYear = 1900;

/// The caller has checked that it fits.
int whole(double field) {
    return static_cast<int>(std::lround(std::trunc(field)));
}

}  // namespace

Date Date::now() {
    return at(Clock::date()).value_or(Date{});
}

std::optional<Date> Date::at(double time) {
    // Written as a negation so that NaN, which fails the comparison, is turned away too.
    if (!(std::abs(time) <= kFarthestTime)) return std::nullopt;

    // Rounds down before 1970 as well: a time of -1 becomes second -1 and millisecond 999, not a
    // negative remainder.
    const double wholeSeconds = std::floor(time / kSecond);
    const std::time_t seconds = std::llround(wholeSeconds);
    std::tm local{};
    tzset();
    if (!localtime_r(&seconds, &local)) return std::nullopt;

    return Date{.year = local.tm_year + kFirstCalendarYear,
                .month = local.tm_mon + 1,
                .day = local.tm_mday,
                .hour = local.tm_hour,
                .minute = local.tm_min,
                .second = local.tm_sec,
                .millisecond = whole(time - wholeSeconds * kSecond),
                .weekday = local.tm_wday};
}

double Date::timeOf(double year, double month, double day, double hour, double minute, double second,
                    double millisecond) {
    for (const double field : {year, month, day, hour, minute, second}) {
        if (!(std::abs(field) <= kLargestField)) return kNoTime;
    }
    std::tm local{.tm_sec = whole(second),
                  .tm_min = whole(minute),
                  .tm_hour = whole(hour),
                  .tm_mday = whole(day),
                  .tm_mon = whole(month) - 1,
                  .tm_year = whole(year) - kFirstCalendarYear,
                  .tm_isdst = -1};
    // Milliseconds are added outside mktime, so 1500 carries over as one and a half seconds, and a
    // NaN or infinity among them is caught by the range check below.
    const double time = static_cast<double>(std::mktime(&local)) * kSecond + std::trunc(millisecond);
    return std::abs(time) <= kFarthestTime ? time : kNoTime;
}

double Date::startOfDay(double time) {
    const auto date = at(time);
    return date ? timeOf(date->year, date->month, date->day) : kNoTime;
}

std::string Date::toString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

}  // namespace quorin
