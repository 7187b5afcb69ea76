/*
 * Holds one reading of time that stays put until latch takes a new one from the real clocks or
 * moveVirtualTimeTo pushes it on. Virtual mode turns latch off. The first use of the reading sets
 * its origin.
 */
#include "platform/time/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quorin {
namespace {

template <class Source>
double millisecondsOf() {
    return std::chrono::duration<double, std::milli>(Source::now().time_since_epoch()).count();
}

double deviceDate() {
    return std::floor(millisecondsOf<std::chrono::system_clock>());
}

struct Reading {
    double origin = Clock::stopwatch();
    double now = Clock::kStart;
    double date = deviceDate();
    bool isVirtual = false;
};

Reading& reading() {
    static Reading reading;
    return reading;
}

}  // namespace

double Clock::now() {
    return reading().now;
}

double Clock::date() {
    return reading().date;
}

double Clock::stopwatch() {
    return millisecondsOf<std::chrono::steady_clock>();
}

void Clock::useVirtualTime(double date) {
    // Goes first, because setVirtualDate ignores its argument outside virtual time.
    reading().isVirtual = true;
    setVirtualDate(date);
}

bool Clock::isVirtual() {
    return reading().isVirtual;
}

void Clock::setVirtualDate(double date) {
    if (isVirtual()) reading().date = std::floor(date);
}

double Clock::unlatched() {
    if (isVirtual()) return now();

    const double origin = reading().origin;
    return kStart + (stopwatch() - origin);
}

void Clock::latch() {
    if (isVirtual()) return;

    reading().now = std::floor(unlatched());
    reading().date = deviceDate();
}

void Clock::moveVirtualTimeTo(double time) {
    // From 10000, a target of 10016.2 gives a step of 17. A target in the past gives 0, so time
    // does not run back.
    const double step = std::max(0.0, std::ceil(time) - now());
    reading().now += step;
    reading().date += step;
}

}  // namespace quorin
