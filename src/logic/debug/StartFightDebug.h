#pragma once

namespace quorin {

class Event;

/// The fight debug mode: every AI stops, hit areas show, and the keyboard drives one fighter of the live
/// world after another (TAB passes it on, "1" logs the fighter's fields). It stays on until a restart.
class StartFightDebug {
public:
    /// Nothing happens without a live world. A second start keeps the fighter's index.
    static void start();

    /// The index of the fighter under control.
    static inline int ti = 0;

private:
    static void keyHandle(const Event& event);
};

}  // namespace quorin
