/*
 * Keeps a clock that is set once or more and then moved on by the time that passes on the device,
 * and converts between moments, durations and designers' texts. Each reading by `timestamp` first
 * advances the clock, and a timer advances it in between. `lastStepAt` tells whether it runs: the
 * first valid `setTimestamp` sets it and starts the timer, and `timestamp` makes that call itself
 * if nobody has.
 */
#include "tooles/util/Time.h"

#include <algorithm>
#include <cmath>

#include "game/role/RoleInfo.h"
#include "platform/time/Clock.h"
#include "platform/time/Date.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"

namespace quorin::Util {
namespace {

// Must stay below `kLongestStepMs`: with a tick every 5 s, normal running never reaches the cap of
// 10 s, and only a jump or a long pause is cut short.
constexpr double kTickMs = 5000;
constexpr double kLongestStepMs = 10000;
constexpr int kHoursInADay = 24;

double serverTime = kNaN;
/// The device's time at the last step; NaN until the clock runs.
double lastStepAt = kNaN;

const auto kMembers = defineStatics("tooles.Util")
                          .staticProperty("timestamp", timestamp)
                          .staticFunction("getTimeout", getTimeout)
                          .staticFunction("getTimeToString", getTimeToString)
                          .staticFunction("formatNumToString", formatNumToString)
                          .staticFunction("formatTimeFromString", formatTimeFromString)
                          .staticFunction("checkVersion", checkVersion);

void timestampFun() {
    const double now = Clock::date();
    // `exchange` stores the new reading and yields the previous one. If the device is set ahead by
    // an hour, this step adds 10000 ms, and the following ones count from the new device time.
    serverTime += std::min(now - std::exchange(lastStepAt, now), kLongestStepMs);
}

/// Piece `index` of a time of day; 0 when it is missing or no number.
int clockField(std::string_view timeOfDay, size_t index) {
    return toInt(toNumber(text::piece(timeOfDay, ":", index)));
}

// A part that is zero drops out, so exactly one hour reads "1小时".
std::string withUnit(int count, std::string_view unit) {
    return count == 0 ? "" : fmt::format("{}{}", count, unit);
}

}  // namespace

double timestamp() {
    if (isNaN(lastStepAt)) setTimestamp(Clock::date());
    timestampFun();
    return serverTime;
}

void setTimestamp(double time) {
    if (isNaN(time)) return;
    serverTime = time;
    // Later calls only correct the time; going on would start a second timer.
    if (!isNaN(lastStepAt)) return;

    lastStepAt = Clock::date();
    Timer::setInterval(timestampFun, kTickMs);
}

double getTimeout(std::string_view time, double cycleHours, double currTime) {
    const auto now = Date::at(isNaN(currTime) ? timestamp() : currTime);
    if (!now) return kNaN;

    const int hour = clockField(time, 0);
    const auto todayAt = [&](int h) {
        return Date::timeOf(now->year, now->month, now->day, h, clockField(time, 1));
    };
    const double hoursAhead = static_cast<double>(hour) - now->hour;
    // For "10:30" at 08:15, two hours ahead: 08:30 today plus 2 hours.
    if (hoursAhead > 0) return todayAt(now->hour) + hoursAhead * Date::kHour;
    // For "10:30" at 12:15 the difference is -2: 12:30 today plus 22 hours is 10:30 tomorrow. In
    // the same hour the difference is 0, which gives a full day.
    if (isNaN(cycleHours)) return todayAt(now->hour) + (kHoursInADay + hoursAhead) * Date::kHour;
    // Counts whole cycles from today's hour to the first one past the present hour. For "2" every
    // 6 hours at 15:00, floor(13 / 6) + 1 = 3 cycles lead to 20:00.
    return todayAt(hour) + (std::floor(-hoursAhead / cycleHours) + 1) * cycleHours * Date::kHour;
}

std::string getTimeToString(double duration, int type) {
    // Written as a negation so that NaN ends here too.
    if (!(duration > 0)) return type == 0 ? "00:00:00" : "00:00";

    const int h = toInt(duration / Date::kHour);
    const int m = toInt(std::fmod(duration, Date::kHour) / Date::kMinute);
    const int s = toInt(std::fmod(duration, Date::kMinute) / Date::kSecond);
    // Days are rounded up: 25 to 48 hours give 2, and 49 give 3. Exactly 24 hours is still shown
    // as a time.
    if (h > kHoursInADay) return fmt::format("{} 天", (h - 1) / kHoursInADay + 1);
    if (type == 1) return withUnit(h, "小时") + withUnit(m, "分") + withUnit(s, "秒");

    const std::string minutes = formatNumToString(m) + ":" + formatNumToString(s);
    return type == 0 ? formatNumToString(h) + ":" + minutes : minutes;
}

std::string formatNumToString(int num) {
    return (num <= 9 ? "0" : "") + std::to_string(num);
}

double formatTimeFromString(const MaybeText& timeStr, double startTime) {
    if (!timeStr) return 0;
    // "3" is three days after the start. A full date is no number, fails the comparison and is
    // read below.
    if (const double days = toNumber(*timeStr); days >= 0) {
        if (isNaN(startTime)) startTime = Date::startOfDay(RoleInfo::getInstance()->startTime());
        return startTime + days * Date::kDay;
    }

    const auto date = text::split(text::before(*timeStr, " "), ".");
    // An incomplete date gives 0, as an unset text does.
    if (date.size() < 3) return 0;
    const std::string timeOfDay = text::piece(*timeStr, " ", 1);
    return Date::timeOf(toNumber(date[0]), toNumber(date[1]), toNumber(date[2]), clockField(timeOfDay, 0),
                        clockField(timeOfDay, 1), clockField(timeOfDay, 2));
}

bool checkVersion(std::string_view lv, std::string_view, std::string_view clv) {
    const auto ours = text::split(lv, ".");
    const auto theirs = text::split(clv, ".");
    if (theirs.size() != 3) return false;

    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        // The first differing part decides, and as a number: 1.10.0 is above 1.9.0. Equal parts
        // run through to false, and a fourth part of `lv` is not looked at.
        if (toNumber(ours[i]) != toNumber(theirs[i])) return toNumber(ours[i]) > toNumber(theirs[i]);
    }
    return false;
}

}  // namespace quorin::Util
