#pragma once

namespace quorin::launcher {

/// The application's entry.
class Ashvale {
public:
    /// Launches the game on the native stage, as the current settings say. The caller runs the event loop.
    static void start();
};

}  // namespace quorin::launcher
