#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace quorin {

/// The game thread's loop. One turn latches the clock, runs the pollers, the posted tasks, the timers that
/// are due and, sixty times a second, a frame; then it frees the objects that were let go. In between it
/// sleeps or, on virtual time, jumps ahead. An error that escapes a callback is logged and the turn goes on.
///
/// Only post() and PendingIo may be used from other threads.
class EventLoop {
public:
    using Task = std::function<void()>;
    /// Names a poller or a frame handler. Never 0.
    using HookId = std::uint64_t;

    /// The order of a frame. The animation clock ticks between the two.
    enum class FramePhase { BeforeAnimation, AfterAnimation };

    static constexpr int kFramesPerSecond = 60;
    /// A frame after a stall, or after the machine slept, reports no more than this.
    static constexpr double kLongestFrameSeconds = 1;

    /// Runs until quit(), and returns its exit code.
    static int run();
    /// Ends run(), and any of the stepping calls below, when the current turn is over.
    static void quit(int exitCode = 0);
    static bool isQuitting();
    /// Calls `task` once, when run() has ended and before it returns, for what must be whole on disk by the
    /// time the process ends.
    static void atEnd(Task task);

    /// Runs `task` on the game thread, in the next turn. Tasks keep their order. Reference counts are not
    /// atomic: a task that comes from another thread must not hold a Ref or a Value.
    static void post(Task task);

    /// Calls `poll` at the start of every turn, so at least once a frame and more often while I/O is pending.
    static HookId addPoller(Task poll);
    /// Calls `handler` in every frame with the seconds since the frame before.
    static HookId addFrameHandler(FramePhase phase, std::function<void(double seconds)> handler);
    /// Safe from inside any callback, and with 0 or an id that is gone.
    static void remove(HookId id);

    /// Frames begun so far.
    static std::uint64_t frameCount();

    /// What the game thread spent on one frame: the turn that ran it, and the turns since the frame before.
    struct FrameCost {
        double processorMs = 0;
        double wallMs = 0;
    };
    /// Calls `watcher` after every frame with its cost, for measuring the game. Turns are timed only while a
    /// watcher is set; null ends it.
    static void watchFrames(std::function<void(const FrameCost& cost)> watcher);

    // Stepping, for tests and drivers; not from inside a turn. On virtual time each of these but turn()
    // also waits for pending I/O and delivers it.

    /// One turn at the present time, with no waiting.
    static void turn();
    static void runFor(double milliseconds);
    static void runFrames(int count);
    /// Runs until `done` holds between two turns. False if `limitMs` passed first.
    static bool runUntil(const std::function<bool()>& done, double limitMs);
    /// Makes run() call `driver` in place of its own loop. The driver steps the game with the calls above,
    /// and the program ends when it returns.
    static void setDriver(Task driver);

    /// For how many real milliseconds one piece of I/O may hold virtual time still (10 s at first). A test
    /// of a peer that never answers sets it low, so that the game's own time-out can come.
    static void setIoPatience(double realMs);

private:
    static void waitForWork(double limit);
};

/// Stands for a read, request or decode whose answer is on its way. While one exists virtual time stands
/// still, so the answer arrives at the same game time on every machine. Keep it until the answer has been
/// posted or delivered. Copies share one hold; any thread may drop them.
class PendingIo {
public:
    /// Holds nothing.
    PendingIo() = default;
    [[nodiscard]] static PendingIo begin();

    void end() { hold_.reset(); }
    explicit operator bool() const { return hold_ != nullptr; }

private:
    struct Hold;
    std::shared_ptr<Hold> hold_;
};

}  // namespace quorin
