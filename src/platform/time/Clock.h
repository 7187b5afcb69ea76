#pragma once

namespace quorin {

/// The one clock behind timers, frames and the date. It counts whole milliseconds and stands still for the
/// length of each turn of the event loop, so the game acts alike on fast and slow machines.
class Clock {
public:
    /// What now() reads at the start. Far from 0, which the engine uses for "never" and "long ago".
    static constexpr double kStart = 10'000;
    /// Where the date of virtual time begins: 2024-03-15 02:00 UTC.
    static constexpr double kVirtualDate = 1'710'468'000'000;

    /// Milliseconds that only ever go forward.
    static double now();
    /// The device's date, in milliseconds since 1970 UTC. It jumps when the user sets the device's clock.
    static double date();
    /// Real milliseconds with a fraction, neither latched nor virtual: for measuring work, on any thread.
    /// Nothing that happens in the game may depend on it.
    static double stopwatch();

    /// From now on time passes only as the event loop moves it, which it does without sleeping.
    static void useVirtualTime(double date = kVirtualDate);
    static bool isVirtual();
    /// Sets the device's clock while on virtual time. now() is not affected.
    static void setVirtualDate(double date);

private:
    friend class EventLoop;

    /// What now() would read if it were latched at this moment, with its fraction.
    static double unlatched();
    static void latch();
    static void moveVirtualTimeTo(double time);
};

}  // namespace quorin
