#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/SoundTransform.h"

namespace quorin {

/// Adds up the sounds that are playing. The game thread steers it while the device's thread mixes.
class Mixer {
public:
    static constexpr size_t kMaxVoices = 64;
    /// A change of level is spread over this many samples, since a jump would click.
    static constexpr int kGlideSamples = 240;

    /// One playing of a buffer.
    class Voice;
    struct Progress {
        int64_t position = 0;
        bool hasEnded = false;
    };

    /// Plays from `start` to the end, `plays` times without a gap. A voice that catches up with its decoder
    /// waits for it. Null when all voices are taken.
    std::shared_ptr<Voice> start(std::shared_ptr<const SampleBuffer> buffer, int64_t start, int plays,
                                 const SoundTransform& transform);
    void stop(const std::shared_ptr<Voice>& voice);
    void setPaused(Voice& voice, bool isPaused);
    void setTransform(Voice& voice, const SoundTransform& transform);
    Progress progress(const Voice& voice) const;

    /// Fills `output` with what comes next.
    void mix(std::span<Sample> output);
    /// Lets that many samples pass unheard.
    void skip(int64_t samples);

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
};

}  // namespace quorin
