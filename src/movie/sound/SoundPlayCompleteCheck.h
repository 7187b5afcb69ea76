#pragma once

#include "runtime/Function.h"

namespace quorin {

class SoundChannel;

/// Calls a function once, when a channel ends or a time-out on the game clock passes first. It never stops
/// the sound.
class SoundPlayCompleteCheck {
public:
    SoundPlayCompleteCheck() = delete;

    /// Replaces a check of the same channel. NaN means no time-out; without a channel `fin` is never called.
    static void check(const Ref<SoundChannel>& channel, const Function& fin, double timeout = 1000);

    // These cancel without calling.

    /// Gives the check's record {fin, timeoutID}, or null when the channel had none.
    static Value stopCheck(const Ref<SoundChannel>& channel);
    static void remove(const Function& fin);
    static void dispose();
};

}  // namespace quorin
