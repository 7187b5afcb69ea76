/*
 * Drives the game thread. runUntil() alternates between turn(), which runs the callbacks at one
 * latched time, and waitForWork(), which sleeps in real time or moves virtual time on to the next
 * deadline. Work from other threads enters through the locked Inbox, as posted tasks and as the
 * start times of I/O under way; the rest of Loop has no lock and belongs to the game thread.
 * Quitting is a flag that the loop tests between turns and that run() clears before it returns.
 */
#include "platform/time/EventLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/time/AnimationClock.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr double kFrameMs = 1000.0 / EventLoop::kFramesPerSecond;
/// How often the pollers run while an answer is awaited.
constexpr double kIoPollMs = 1;
constexpr double kDefaultIoPatienceMs = 10'000;

/// All that other threads touch.
class Inbox {
public:
    void post(EventLoop::Task task) {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        changed_.notify_one();
    }

    std::vector<EventLoop::Task> takeTasks() {
        const std::lock_guard lock(mutex_);
        return std::exchange(tasks_, {});
    }

    void beginIo(double began) {
        const std::lock_guard lock(mutex_);
        ioBegan_.insert(began);
    }

    void endIo(double began) {
        const std::lock_guard lock(mutex_);
        // Erases one entry by iterator. Erasing by value would drop every hold that began at the
        // same reading.
        ioBegan_.erase(ioBegan_.find(began));
        changed_.notify_one();
    }

    void setPatience(double realMs) {
        const std::lock_guard lock(mutex_);
        patience_ = realMs;
    }

    /// Both under one lock: a worker posts its answer and then ends its I/O, and one of the two must show.
    bool isBusy() {
        const std::lock_guard lock(mutex_);
        return !tasks_.empty() || awaitsIo();
    }

    /// Returns early for a task, and soon while I/O is pending.
    void sleep(double realMs) {
        std::unique_lock lock(mutex_);
        if (!tasks_.empty()) return;
        if (awaitsIo()) realMs = std::min(realMs, kIoPollMs);
        if (realMs > 0) changed_.wait_for(lock, std::chrono::duration<double, std::milli>(realMs));
    }

private:
    // Only the newest start counts. With a patience of 10,000, I/O begun at 0 and at 4,000 holds
    // until 14,000; if the later one ends at 5,000, the older one holds until 10,000.
    bool awaitsIo() const { return !ioBegan_.empty() && Clock::stopwatch() - *ioBegan_.rbegin() < patience_; }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<EventLoop::Task> tasks_;
    std::multiset<double> ioBegan_;
    double patience_ = kDefaultIoPatienceMs;
};

/// Callbacks in the order of adding. Those added during a walk wait for the next one.
class Hooks {
public:
    using Hook = std::function<void(double)>;

    void add(EventLoop::HookId id, Hook hook) { hooks_.emplace(id, std::make_shared<Hook>(std::move(hook))); }
    void remove(EventLoop::HookId id) { hooks_.extract(id); }

    void callAll(std::string_view errorLabel, double argument) {
        if (hooks_.empty()) return;

        const EventLoop::HookId last = hooks_.rbegin()->first;
        for (auto next = hooks_.begin(); next != hooks_.end() && next->first <= last;) {
            const auto entry = *next;  // A copy, since the hook may remove itself.
            guard(errorLabel, [&] { (*entry.second)(argument); });
            // Looked up afresh by id, since the hook may have removed any entry, the next one
            // included. If hook 1 removes hook 2, the walk goes from 1 to 3.
            next = hooks_.upper_bound(entry.first);
        }
    }

private:
    std::map<EventLoop::HookId, std::shared_ptr<Hook>> hooks_;
};

/// Deals out sixty frames a second on whole milliseconds: 17, 16, 17.
class FramePacer {
public:
    std::uint64_t count() const { return count_; }
    // Counted from the origin, so that rounding does not pile up: with origin 0, 16.67, 33.33 and
    // 50 give frames due at 17, 33 and 50.
    double nextDueTime() const { return origin_ + std::round((sinceOrigin_ + 1) * kFrameMs); }

    /// Gives the seconds since the frame before.
    double beginFrame(double now) {
        ++count_;
        ++sinceOrigin_;
        // A whole frame behind: go on from here, since catching up would race what counts frames.
        if (nextDueTime() <= now) {
            // With origin 0, a first frame begun at 40 finds the second, due at 33, past as well;
            // the origin moves to 40 and the next is due at 57.
            origin_ = now;
            sinceOrigin_ = 0;
        }
        return std::min((now - std::exchange(lastFrame_, now)) / 1000, EventLoop::kLongestFrameSeconds);
    }

private:
    double origin_ = Clock::kStart;
    double sinceOrigin_ = 0;
    double lastFrame_ = Clock::kStart;
    std::uint64_t count_ = 0;
};

/// Times the turns for a frame watcher.
class FrameMeter {
public:
    bool isOn() const { return watcher_ != nullptr; }
    void setWatcher(std::function<void(const EventLoop::FrameCost&)> watcher) {
        watcher_ = std::move(watcher);
        sum_ = {};
    }

    void beginTurn() { began_ = read(); }

    /// Adds the turn to the frame's cost, and hands it over when the turn ran the frame.
    void endTurn(bool ranFrame) {
        const EventLoop::FrameCost ended = read();
        // Only differences within a turn are added, so the sleep between turns is left out. Three
        // turns of 2 ms, the last with a frame, are handed over as 6 ms.
        sum_.processorMs += ended.processorMs - began_.processorMs;
        sum_.wallMs += ended.wallMs - began_.wallMs;
        if (!ranFrame) return;

        const EventLoop::FrameCost cost = std::exchange(sum_, {});
        // A copy, since the watcher may end the watching.
        const auto watcher = watcher_;
        guard("frameErr:", [&] { watcher(cost); });
    }

private:
    static EventLoop::FrameCost read() {
        timespec processor{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &processor);
        return {.processorMs = processor.tv_sec * 1e3 + processor.tv_nsec / 1e6,
                .wallMs = Clock::stopwatch()};
    }

    std::function<void(const EventLoop::FrameCost&)> watcher_;
    EventLoop::FrameCost began_;
    EventLoop::FrameCost sum_;
};

struct Loop {
    Inbox inbox;
    Hooks pollers;
    Hooks beforeAnimation;
    Hooks afterAnimation;
    // Shared by all three Hooks, so an id names one hook among them and remove() can simply try
    // each.
    EventLoop::HookId lastHookId = 0;
    FramePacer frames;
    FrameMeter meter;
    EventLoop::Task driver;
    std::vector<EventLoop::Task> endTasks;
    bool isInTurn = false;
    bool isQuitting = false;
    int exitCode = 0;
};

// Never destroyed: a worker thread may still post while the process ends.
Loop& loop() {
    static auto* loop = new Loop;
    return *loop;
}

void runFrame() {
    const double seconds = loop().frames.beginFrame(Clock::now());
    loop().beforeAnimation.callAll("frameErr:", seconds);
    AnimationClock::advanceTime(seconds);
    loop().afterAnimation.callAll("frameErr:", seconds);
}

bool never() {
    return false;
}

}  // namespace

int EventLoop::run() {
    if (const Task driver = loop().driver) {
        driver();
    } else {
        runUntil(never, kForever);
    }
    for (const Task& task : std::exchange(loop().endTasks, {})) guard("endErr:", task);
    // Cleared only after the end tasks, so one of them can still change the exit code with quit().
    // Without the reset a second run() would end at once.
    loop().isQuitting = false;
    return std::exchange(loop().exitCode, 0);
}

void EventLoop::quit(int exitCode) {
    loop().isQuitting = true;
    loop().exitCode = exitCode;
}

bool EventLoop::isQuitting() {
    return loop().isQuitting;
}

void EventLoop::atEnd(Task task) {
    loop().endTasks.push_back(std::move(task));
}

void EventLoop::post(Task task) {
    loop().inbox.post(std::move(task));
}

EventLoop::HookId EventLoop::addPoller(Task poll) {
    loop().pollers.add(++loop().lastHookId, [poll = std::move(poll)](double) { poll(); });
    return loop().lastHookId;
}

EventLoop::HookId EventLoop::addFrameHandler(FramePhase phase, std::function<void(double)> handler) {
    Hooks& hooks = phase == FramePhase::BeforeAnimation ? loop().beforeAnimation : loop().afterAnimation;
    hooks.add(++loop().lastHookId, std::move(handler));
    return loop().lastHookId;
}

void EventLoop::remove(HookId id) {
    for (Hooks* hooks : {&loop().pollers, &loop().beforeAnimation, &loop().afterAnimation}) hooks->remove(id);
}

std::uint64_t EventLoop::frameCount() {
    return loop().frames.count();
}

void EventLoop::watchFrames(std::function<void(const FrameCost&)> watcher) {
    loop().meter.setWatcher(std::move(watcher));
}

void EventLoop::turn() {
    // The inner turn would free objects that the outer one is still using.
    if (std::exchange(loop().isInTurn, true)) fail("the event loop cannot be run from inside itself");

    const bool isMetered = loop().meter.isOn();
    if (isMetered) loop().meter.beginTurn();
    Clock::latch();
    loop().pollers.callAll("pollErr:", 0);
    // The whole list is taken out and run without the lock, so a task may post again; what it
    // posts waits for the next turn.
    for (const Task& task : loop().inbox.takeTasks()) guard("taskErr:", task);
    Timer::fireDue();
    // Tested once, after the timers, so a turn runs one frame at most and the timers due by now
    // come before it.
    const bool isFrameDue = loop().frames.nextDueTime() <= Clock::now();
    if (isFrameDue) runFrame();
    Object::freeUnreferenced();
    loop().isInTurn = false;
    if (isMetered) loop().meter.endTurn(isFrameDue);
}

void EventLoop::runFor(double milliseconds) {
    runUntil(never, milliseconds);
}

void EventLoop::runFrames(int count) {
    const std::uint64_t target = frameCount() + std::max(count, 0);
    runUntil([target] { return frameCount() >= target; }, kForever);
    // runUntil() returns as soon as the last frame is done, without a look at pending I/O. This
    // call waits for the I/O and delivers it, with virtual time kept where it is.
    if (Clock::isVirtual()) runFor(0);
}

bool EventLoop::runUntil(const std::function<bool()>& done, double limitMs) {
    // A negative or NaN limit becomes 0. The start is the present, since the latched time may be
    // as old as the last turn.
    const double limit = Clock::unlatched() + (limitMs > 0 ? limitMs : 0);
    if (done()) return true;

    while (!isQuitting()) {
        turn();
        if (done()) return true;

        const bool isHeld = Clock::isVirtual() && loop().inbox.isBusy();
        // Judged by the latched time, which the turn's callbacks saw: runFor(100) still fires a
        // timer due 100 ms from its start. On virtual time, pending I/O keeps the loop turning
        // even at the limit.
        if (isQuitting() || (Clock::now() >= limit && !isHeld)) break;
        waitForWork(limit);
    }
    return false;
}

void EventLoop::waitForWork(double limit) {
    // The next frame's due time is finite, so there is a wake time even with no limit and no
    // timer. Rounding up avoids waking just short of a deadline.
    const double wakeTime = std::ceil(std::min({limit, Timer::nextDueTime(), loop().frames.nextDueTime()}));
    if (!Clock::isVirtual()) {
        loop().inbox.sleep(wakeTime - Clock::unlatched());
    } else if (loop().inbox.isBusy()) {
        // Real time passes here but virtual time does not, so the turns go on at one game time
        // until the answer is in or patience runs out.
        loop().inbox.sleep(kIoPollMs);
    } else {
        Clock::moveVirtualTimeTo(wakeTime);
    }
}

void EventLoop::setDriver(Task driver) {
    loop().driver = std::move(driver);
}

void EventLoop::setIoPatience(double realMs) {
    loop().inbox.setPatience(realMs);
}

// The start time is set before the constructor's body runs and never changes, so endIo() finds the
// entry that beginIo() made.
struct PendingIo::Hold {
    Hold() { loop().inbox.beginIo(began); }
    ~Hold() { loop().inbox.endIo(began); }

    const double began = Clock::stopwatch();
};

PendingIo PendingIo::begin() {
    PendingIo io;
    io.hold_ = std::make_shared<Hold>();
    return io;
}

}  // namespace quorin
