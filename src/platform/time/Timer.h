#pragma once

#include <vector>

#include "runtime/Function.h"

namespace quorin {

/// Wall-clock timers: they run through pauses and scene changes, on the game thread between frames.
/// (A delay that belongs to play uses the game-clock timer service instead.)
///
/// Timers fire in the order of their due times, and those due together in the order in which they were set.
/// A delay is rounded up to whole milliseconds; one below 1, or NaN, counts as 1.
class Timer {
public:
    /// Counts from 1, so 0 can stand for "no timer".
    using Id = int;

    /// Calls `function(arguments...)` once. A null function gives the id 0.
    template <class... Arguments>
    static Id setTimeout(const Function& function, double delayMs, Arguments&&... arguments) {
        return set(function, delayMs, false, {Value(std::forward<Arguments>(arguments))...});
    }
    /// Calls it every `delayMs` until cleared, without drift. Periods missed in a stall are not made up.
    template <class... Arguments>
    static Id setInterval(const Function& function, double delayMs, Arguments&&... arguments) {
        return set(function, delayMs, true, {Value(std::forward<Arguments>(arguments))...});
    }
    static Id set(const Function& function, double delayMs, bool repeats, std::vector<Value> arguments);

    /// Cancels a timer of either kind. Safe from its own call, and with 0 or an id that is gone.
    static void clear(Id id);
    /// False from the moment a timeout is called.
    static bool isPending(Id id);
    static int pendingCount();

private:
    friend class EventLoop;

    /// Infinity when no timer is set.
    static double nextDueTime();
    static void fireDue();
};

}  // namespace quorin
