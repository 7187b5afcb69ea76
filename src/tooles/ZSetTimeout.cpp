/*
 * Keeps one list of timeouts and one of intervals, and fires the due ones whenever the animation
 * clock calls advanceTime. Due times are measured on now_, which grows by the length of each frame
 * and stands still while isStop_ is set. New timers go to the back with rising ids, so a search
 * from the front finds the oldest first. Callbacks may change both lists in the middle of a pass,
 * so a pass keeps its own copy of the running entry and holds no iterator across a call.
 */
#include "tooles/ZSetTimeout.h"

#include <algorithm>

#include "platform/display/Screen.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Time.h"

namespace quorin {
namespace {

/// Timers that a callback sets with no delay fire in the same pass, up to this many. The rest wait for the
/// next frame, so that one which keeps re-arming itself cannot hang the game.
constexpr int kMostSetAndFiredInOnePass = 1000;

}  // namespace

Ref<ZSetTimeout> ZSetTimeout::instance;

const ClassTable<ZSetTimeout> ZSetTimeout::kClass =
    defineClass<ZSetTimeout>("tooles.ZSetTimeout")
        .staticFunction("getInstance", getInstance)
        .method("setTimeout",
                [](ZSetTimeout& self, const Function& closure, double delay, Args para) {
                    return self.add(&ZSetTimeout::timeouts_, closure, delay, {para.begin(), para.end()});
                })
        .method("setInterval",
                [](ZSetTimeout& self, const Function& closure, double delay, Args para) {
                    return self.add(&ZSetTimeout::intervals_, closure, delay, {para.begin(), para.end()});
                })
        .method("clearTimeout", [](ZSetTimeout& self, const Value& timer) { clear(self.timeouts_, timer); })
        .method("clearInterval", [](ZSetTimeout& self, const Value& timer) { clear(self.intervals_, timer); })
        .method("getNow", [](ZSetTimeout&) { return getNow(); })
        .property("localNow", [](ZSetTimeout& self) { return self.now_; });

Ref<ZSetTimeout> ZSetTimeout::getInstance() {
    return Util::managedInstance(instance);
}

void ZSetTimeout::construct() {
    joinClockOfScreen();
}

void ZSetTimeout::dispose() {
    Util::releaseInstance(instance, this);
    AnimationClock::remove(this);
    timeouts_.clear();
    intervals_.clear();
    Object::dispose();
}

// Runs at construction and before each new timer, since an instance can be made before there is a
// screen. After the first success it still joins again on each call until the screen has started.
void ZSetTimeout::joinClockOfScreen() {
    const auto screen = Screen::current();
    if (!screen || (hasScreen_ && screen->isStarted())) return;
    hasScreen_ = true;
    AnimationClock::add(this);
}

// Both lists draw on one counter that starts at 1, so the first timer gets id 2. A delay of 200
// set when now_ is 500 falls due at 700.
ZSetTimeout::Id ZSetTimeout::add(Entries ZSetTimeout::*entries, const Function& closure, double delay,
                                 std::vector<Value> para) {
    if (!closure) return 0;
    joinClockOfScreen();
    if (!hasScreen_) return 0;

    (this->*entries).push_back({++lastId_, now_ + delay, delay, closure, std::move(para)});
    return lastId_;
}

void ZSetTimeout::clear(Entries& entries, const Value& idOrClosure) {
    const Function closure = idOrClosure.asFunction();
    const auto found = std::ranges::find_if(entries, [&](const Entry& entry) {
        // A value that is no function is compared as an id; 0 matches nothing.
        return closure ? entry.closure == closure : entry.id == idOrClosure.toNumber();
    });
    if (found != entries.end()) entries.erase(found);
}

void ZSetTimeout::clearTimeout(const Value& idOrClosure) {
    if (instance) clear(instance->timeouts_, idOrClosure);
}

void ZSetTimeout::clearInterval(const Value& idOrClosure) {
    if (instance) clear(instance->intervals_, idOrClosure);
}

void ZSetTimeout::clearAll() {
    if (!instance) return;
    instance->timeouts_.clear();
    instance->intervals_.clear();
}

int ZSetTimeout::timeoutLen() {
    return instance ? static_cast<int>(instance->timeouts_.size() + instance->intervals_.size()) : 0;
}

double ZSetTimeout::localNow() {
    return getInstance()->now_;
}

double ZSetTimeout::getNow() {
    return Util::timestamp();
}

bool ZSetTimeout::isStop() {
    return getInstance()->isStop_;
}

void ZSetTimeout::stop() {
    getInstance()->isStop_ = true;
}

void ZSetTimeout::play() {
    getInstance()->isStop_ = false;
}

void ZSetTimeout::startTimeout() {
    // This comes first because it goes through getInstance, while the next line reads the static
    // directly.
    play();
    AnimationClock::add(instance);
}

void ZSetTimeout::stopTimeout() {
    stop();
    AnimationClock::remove(instance);
}

// `time` is in seconds: a frame of 0.02 moves now_ by 20. The clock moves before the passes, so a
// timer that falls due within this frame fires in it, timeouts ahead of intervals.
void ZSetTimeout::advanceTime(double time) {
    if (isStop_) return;
    if (addTime) allTime += time;
    now_ += time * 1000;
    // Reading the server's clock keeps its steps short.
    Util::timestamp();

    fireTimeouts();
    fireIntervals();
}

// The lists are sorted by id, not by due time. If a delay of 30 was set before one of 10 and a
// single frame passes both, the one of 30 is found first.
ZSetTimeout::Entries::iterator ZSetTimeout::firstDue(Entries& entries, Id after) const {
    return std::ranges::find_if(entries,
                                [&](const Entry& entry) { return entry.id > after && entry.time <= now_; });
}

// Callbacks set and clear timers, so both passes look for their place again after every call.
void ZSetTimeout::fireTimeouts() {
    const Id newestAtStart = lastId_;
    for (int setMeanwhile = 0; setMeanwhile < kMostSetAndFiredInOnePass;) {
        const auto due = firstDue(timeouts_, 0);
        if (due == timeouts_.end()) return;

        // Taken out before the call, so that the callback can set or clear timers freely, and one
        // that throws is not fired again.
        const Entry entry = std::move(*due);
        timeouts_.erase(due);
        // Only timers set during this pass count towards the limit. Older ones have smaller ids
        // and are found first, so they all get their turn.
        if (entry.id > newestAtStart) ++setMeanwhile;
        guard("SetTimeoutErr:", [&] { entry.closure.apply(entry.para); });
    }
}

void ZSetTimeout::fireIntervals() {
    const Id newestAtStart = lastId_;
    for (int setMeanwhile = 0, lastFired = 0; setMeanwhile < kMostSetAndFiredInOnePass;) {
        // Searching beyond the last fired id gives each interval at most one call in a pass, even
        // if it is still due afterwards.
        const auto due = firstDue(intervals_, lastFired);
        if (due == intervals_.end()) return;

        // A copy, since the entry stays in the list and the callback may move or erase it.
        const Entry entry = *due;
        lastFired = entry.id;
        if (entry.id > newestAtStart) ++setMeanwhile;
        // One that throws stays due, and is tried again in the next frame.
        if (!guardQuietly([&] { entry.closure.apply(entry.para); })) continue;
        const auto again = std::ranges::find(intervals_, entry.id, &Entry::id);
        // Counted from the due time, not from now_: with a delay of 100, one due at 100 that fires
        // at 130 is next due at 200. If the callback cleared it, there is nothing to move on.
        if (again != intervals_.end()) again->time += entry.delay;
    }
}

}  // namespace quorin
