#pragma once

#include "runtime/Function.h"

namespace quorin {

class Device;

/// The life of the OpenGL context: it starts when something is first drawn, and may be lost and made
/// again at any time between frames.
class GpuContext {
public:
    GpuContext() = delete;

    static bool isRunning();
    /// Starts it if need be. Throws when this machine cannot draw.
    static Device& device();

    /// Drops the context with all that it holds, as a driver may, and then asks every texture to fill
    /// itself again. To be called when the system reports a loss; tests and tools force one with it.
    static void loseAndRestore();

    /// Listeners are called with no arguments after each loss, once the textures have been asked.
    static void addRestoreListener(const Function& listener);
    static void removeRestoreListener(const Function& listener);

private:
    friend class Painter;
    friend class Window;

    static void present();
    static void lose();
    static void restore();
};

}  // namespace quorin
