#pragma once

#include <optional>
#include <string>

namespace quorin {

/// A moment as the calendar and the clock on the wall show it, in the device's time zone.
/// A "time" is a count of milliseconds since 1970 UTC, as Clock::date() gives it.
struct Date {
    static constexpr double kSecond = 1000;
    static constexpr double kMinute = 60 * kSecond;
    static constexpr double kHour = 60 * kMinute;
    static constexpr double kDay = 24 * kHour;

    int year = 1970;
    int month = 1;  ///< 1 to 12.
    int day = 1;    ///< 1 to 31.
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;  ///< 0 is Sunday. time() ignores it.

    /// The device's date and time of day.
    static Date now();
    /// Nothing for NaN and for a time beyond any calendar.
    static std::optional<Date> at(double time);

    /// The time of a local date. Fractions are cut off, a field out of its range carries over (month 13 is
    /// next January), and NaN anywhere gives NaN.
    static double timeOf(double year, double month, double day, double hour = 0, double minute = 0,
                         double second = 0, double millisecond = 0);
    /// The midnight at which the day of `time` began; NaN for NaN.
    static double startOfDay(double time);

    double time() const { return timeOf(year, month, day, hour, minute, second, millisecond); }
    /// "2024-03-15 10:00:00".
    std::string toString() const;

    bool operator==(const Date&) const = default;
};

}  // namespace quorin
