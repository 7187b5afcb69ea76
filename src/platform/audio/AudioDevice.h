#pragma once

#include <vector>

#include "platform/audio/Sample.h"

namespace quorin {

class Mixer;

/// Where the mixed sound goes. It starts when the first sound is played.
///
/// On virtual time, and on a machine without a sound device, it is offline: nothing is heard, but sounds
/// move on with the clock and end when they should.
class AudioDevice {
public:
    AudioDevice() = delete;

    /// Starts the device if need be. Offline, the mixer has caught up with the clock when this returns.
    static Mixer& mixer();
    static bool isStarted();
    /// Started, and playing through a real device.
    static bool isAudible();

    /// From now on the offline device keeps what it would have played.
    static void startRecording();
    /// What was recorded since the start or the last call. Recording goes on.
    static std::vector<Sample> takeRecording();
};

}  // namespace quorin
