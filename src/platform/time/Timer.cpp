/*
 * Keeps timers in two indexes, by id for clearing and by due time for firing. The event loop asks
 * nextDueTime() how long it may wait and calls fireDue() once a turn, which takes calls off the
 * front until none is due.
 */
#include "platform/time/Timer.h"

#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

#include "platform/time/Clock.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

struct Call {
    Function function;
    std::vector<Value> arguments;
    double due;
    double delay;
    bool repeats;
};

struct Schedule {
    std::unordered_map<Timer::Id, Call> calls;
    // Holds one pair for each entry of `calls`, with the same due time. Ids rise, so equal times
    // sort in the order of setting.
    std::set<std::pair<double, Timer::Id>> byDueTime;
    Timer::Id lastId = 0;

    void add(Timer::Id id, Call call) {
        byDueTime.emplace(call.due, id);
        calls.emplace(id, std::move(call));
    }
};

// Never destroyed: the functions may belong to modules whose statics are gone by then.
Schedule& schedule() {
    static auto* schedule = new Schedule;
    return *schedule;
}

}  // namespace

Timer::Id Timer::set(const Function& function, double delayMs, bool repeats, std::vector<Value> arguments) {
    if (!function) return 0;

    // Never due in the turn that sets it, so a timer that sets itself again cannot stop time.
    const double delay = delayMs > 1 ? std::ceil(delayMs) : 1;
    const Id id = ++schedule().lastId;
    schedule().add(id, {function, std::move(arguments), Clock::now() + delay, delay, repeats});
    return id;
}

void Timer::clear(Id id) {
    if (const auto cleared = schedule().calls.extract(id)) {
        schedule().byDueTime.erase({cleared.mapped().due, id});
    }
}

bool Timer::isPending(Id id) {
    return schedule().calls.contains(id);
}

int Timer::pendingCount() {
    return static_cast<int>(schedule().calls.size());
}

double Timer::nextDueTime() {
    const auto& queue = schedule().byDueTime;
    return queue.empty() ? std::numeric_limits<double>::infinity() : queue.begin()->first;
}

void Timer::fireDue() {
    const double now = Clock::now();
    while (nextDueTime() <= now) {
        const Id id = schedule().byDueTime.begin()->second;
        Call call = schedule().calls.at(id);
        clear(id);
        if (call.repeats) {
            // Goes to the first period after now: due at 100 with a delay of 50, at 230 it skips
            // 150 and 200 and lands on 250.
            call.due += (std::floor((now - call.due) / call.delay) + 1) * call.delay;
            // Put back before the call, so that the function can clear its own interval.
            schedule().add(id, call);
        }
        guard("timerErr:", [&] { call.function.apply(call.arguments); });
    }
}

}  // namespace quorin
