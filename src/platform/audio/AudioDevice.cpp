/*
 * Connects the mixer to the sound device, or to the clock when there is none. The first call of
 * `mixer` creates the output. With a device, SDL's audio thread pulls samples through
 * `feedDevice`; offline, `catchUpWithClock` moves the mixer on by the time that has passed, both
 * from the event loop and whenever `mixer` is called.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <fmt/core.h>

#include <utility>

#include "platform/audio/Mixer.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// About 11 ms: short enough for a hit to be heard in the frame that shows it.
constexpr int kDeviceBlockSamples = 512;

struct Output {
    Mixer mixer;
    bool isAudible = false;
    /// Offline: the clock's time, in samples, up to which the mixer has run.
    int64_t mixedUntil = 0;
    bool isRecording = false;
    std::vector<Sample> recording;
};

// Never freed: the device's thread may still be mixing while the program exits.
Output* output = nullptr;

void feedDevice(void* mixer, Uint8* bytes, int size) {
    // SDL counts in bytes: a block of 512 stereo samples of 16 bits comes as 2048.
    static_cast<Mixer*>(mixer)->mix({reinterpret_cast<Sample*>(bytes), size / sizeof(Sample)});
}

bool openDevice(Mixer& mixer) {
    SDL_AudioSpec format{};
    format.freq = kSampleRate;
    format.format = AUDIO_S16SYS;
    format.channels = 2;
    format.samples = kDeviceBlockSamples;
    format.callback = feedDevice;
    format.userdata = &mixer;

    // SDL's device numbers start above 0, so 0 stands for either failure. As no changes to the
    // format are allowed, SDL converts for the hardware and the mixer can rely on this one.
    const SDL_AudioDeviceID device =
        SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0) : 0;
    if (!device) {
        trace(fmt::format("No sound device ({}); playing on silently.", SDL_GetError()));
        return false;
    }
    // SDL opens a device paused; the callback brings sound only from here on.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void catchUpWithClock() {
    const int64_t now = samplesIn(Clock::now());
    // The mark moves even when nothing is due, so after a clock that went back, counting resumes
    // from the new time. From 1000 to 1441, 441 samples are due.
    const int64_t due = now - std::exchange(output->mixedUntil, now);
    if (due <= 0) return;

    if (output->isRecording) {
        output->recording.resize(output->recording.size() + due);
        output->mixer.mix(std::span(output->recording).last(due));
    } else {
        output->mixer.skip(due);
    }
}

void startOutput() {
    output = new Output;
    output->isAudible = !Clock::isVirtual() && openDevice(output->mixer);
    output->mixedUntil = samplesIn(Clock::now());
    // Offline only: with a device, the voices would move on twice.
    if (!output->isAudible) EventLoop::addPoller(catchUpWithClock);
}

}  // namespace

Mixer& AudioDevice::mixer() {
    if (!output) startOutput();
    // Catching up first keeps time that has already passed from being taken off a sound that
    // starts now.
    if (!output->isAudible) catchUpWithClock();
    return output->mixer;
}

bool AudioDevice::isStarted() {
    return output != nullptr;
}

bool AudioDevice::isAudible() {
    return output && output->isAudible;
}

void AudioDevice::startRecording() {
    // This brings the mixer up to the present before the recording begins, so earlier sound stays
    // out of it.
    mixer();
    output->isRecording = true;
}

std::vector<Sample> AudioDevice::takeRecording() {
    mixer();
    return std::exchange(output->recording, {});
}

}  // namespace quorin
