#pragma once

#include <vector>

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

template <class T>
class ClassTable;

/// Timers on the game clock, which moves with the frames, stands still during a pause and loses its timers at
/// every scene change. A delay that must outlive either of those belongs on the wall clock: see `Timer`.
class ZSetTimeout : public Object, public Animatable {
public:
    /// Never 0 or -1, so both can stand for "no timer".
    using Id = int;

    static Ref<ZSetTimeout> instance;
    static Ref<ZSetTimeout> getInstance();

    /// Calls `closure(para...)` once, in `delay` ms. Timeouts that fall due in one frame fire in the order in
    /// which they were set. Gives 0, and sets nothing, without a closure or a screen.
    template <class... Para>
    static Id setTimeout(const Function& closure, double delay, Para&&... para) {
        return getInstance()->add(&ZSetTimeout::timeouts_, closure, delay,
                                  {Value(std::forward<Para>(para))...});
    }
    /// Calls it every `delay` ms, without drift. Missed periods are made up one in each frame.
    template <class... Para>
    static Id setInterval(const Function& closure, double delay, Para&&... para) {
        return getInstance()->add(&ZSetTimeout::intervals_, closure, delay,
                                  {Value(std::forward<Para>(para))...});
    }

    /// By id, or by function: then only the oldest timer of that function goes.
    static void clearTimeout(const Value& idOrClosure);
    static void clearInterval(const Value& idOrClosure);
    static void clearAll();
    /// The number of pending timeouts and intervals.
    static int timeoutLen();

    /// The game clock, in ms.
    static double localNow();
    /// The server's clock, which no pause holds up.
    static double getNow();

    static bool isStop();
    static void stop();
    static void play();
    /// As `play` and `stop`, but these also join and leave the animation clock.
    static void startTimeout();
    static void stopTimeout();

    void construct();
    void advanceTime(double time) override;
    /// The next `getInstance` starts afresh, with the clock at 0.
    void dispose() override;

    /// The seconds of the frames that ran while `addTime` was on.
    double allTime = 0;
    bool addTime = false;

private:
    struct Entry {
        Id id;
        double time;
        double delay;
        Function closure;
        std::vector<Value> para;
    };
    /// Oldest first, and so in the order of their ids.
    using Entries = std::vector<Entry>;

    static const ClassTable<ZSetTimeout> kClass;

    static void clear(Entries& entries, const Value& idOrClosure);
    Id add(Entries ZSetTimeout::*entries, const Function& closure, double delay, std::vector<Value> para);
    void joinClockOfScreen();
    Entries::iterator firstDue(Entries& entries, Id after) const;
    void fireTimeouts();
    void fireIntervals();

    Entries timeouts_;
    Entries intervals_;
    Id lastId_ = 1;
    double now_ = 0;
    bool isStop_ = false;
    bool hasScreen_ = false;
};

}  // namespace quorin
