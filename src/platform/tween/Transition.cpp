#include "platform/tween/Transition.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace quorin {
namespace {

using std::numbers::pi;

// Each family is given by its ease-in form. The other two forms are that curve turned round.

double linear(double t) {
    return t;
}

double cubic(double t) {
    return t * t * t;
}

double sine(double t) {
    return 1 - std::cos(t * pi / 2);
}

double back(double t) {
    constexpr double kPull = 1.70158;  // Overshoots by a tenth of the way.
    return t * t * ((kPull + 1) * t - kPull);
}

double bounce(double t) {
    // Seen from the end: a fall, then three hops, each half as long and a quarter as high as the last.
    constexpr double kFallsInAll = 2.75;
    const double time = (1 - t) * kFallsInAll;
    double apex = 0;
    double halfSpan = 1;
    while (time > apex + halfSpan && apex + halfSpan < kFallsInAll) {
        apex += halfSpan * 1.5;
        halfSpan /= 2;
    }
    return halfSpan * halfSpan - (time - apex) * (time - apex);
}

double elastic(double t) {
    constexpr double kPeriod = 0.3;
    constexpr double kDoublings = 10;
    if (t <= 0) return 0;
    return std::exp2(kDoublings * (t - 1)) * std::cos((t - 1) * 2 * pi / kPeriod);
}

template <Transition in>
double out(double t) {
    return 1 - in(1 - t);
}

template <Transition in>
double inOut(double t) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

constexpr std::pair<std::string_view, Transition> kTransitions[] = {
    {"linear", linear},
    {"easeIn", cubic},
    {"easeOut", out<cubic>},
    {"easeInOut", inOut<cubic>},
    {"easeInSine", sine},
    {"easeOutSine", out<sine>},
    {"easeInOutSine", inOut<sine>},
    {"easeInBack", back},
    {"easeOutBack", out<back>},
    {"easeInOutBack", inOut<back>},
    {"easeInBounce", bounce},
    {"easeOutBounce", out<bounce>},
    {"easeInOutBounce", inOut<bounce>},
    {"easeInElastic", elastic},
    {"easeOutElastic", out<elastic>},
    {"easeInOutElastic", inOut<elastic>},
};

}  // namespace

Transition findTransition(std::string_view name) {
    for (const auto& [known, transition] : kTransitions) {
        if (known == name) return transition;
    }
    return nullptr;
}

}  // namespace quorin
