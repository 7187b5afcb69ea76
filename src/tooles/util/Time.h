#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// The server's clock, against which every rule about real time is measured. Times are milliseconds since
/// 1970; days begin and end in the device's time zone.
namespace quorin::Util {

/// It starts from the device's time and follows it, but gains at most ten seconds in one step, so setting the
/// device ahead brings no reset nearer.
double timestamp();
/// NaN is ignored.
void setTimestamp(double time);

/// The next moment at which the time of day "H" or "H:M" falls due, daily or every `cycleHours`. Only the
/// hour is compared: at 10:05, today's 10:30 counts as past.
double getTimeout(std::string_view time, double cycleHours = kNaN, double currTime = kNaN);

/// A duration as "01:02:05" (type 0), "1小时2分5秒" (type 1) or "02:05" (others); in days beyond 24 hours.
std::string getTimeToString(double duration, int type = 0);
/// At least two digits.
std::string formatNumToString(int num);

/// A designer's time: "2016.5.1 12:30", or a count of days after `startTime`, which is the role's first
/// midnight unless given.
double formatTimeFromString(const MaybeText& timeStr, double startTime = kNaN);

/// Whether version `lv` is above the three-part version `clv`. The comparison `fh` is always ">".
bool checkVersion(std::string_view lv, std::string_view fh, std::string_view clv);

}  // namespace quorin::Util
