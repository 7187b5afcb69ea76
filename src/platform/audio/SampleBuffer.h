#pragma once

#include <deque>
#include <mutex>
#include <span>

#include "platform/audio/Sample.h"

namespace quorin {

/// Decoded sound, which a decoder may still be adding to on one thread while the mixer reads it on another.
/// Positions count samples from the beginning of the sound.
class SampleBuffer {
public:
    struct Extent {
        int64_t end = 0;
        /// Nothing more will be added.
        bool isComplete = false;
    };

    /// `first` is the position of the first sample that will be added.
    explicit SampleBuffer(int64_t first = 0) : first_(first) {}

    void append(std::span<const Sample> samples);
    void finish();
    /// Frees what a stream has played already.
    void discardBefore(int64_t position);

    Extent extent() const;
    /// What the buffer does not hold reads as silence.
    void read(int64_t position, std::span<Sample> into) const;

private:
    mutable std::mutex mutex_;
    std::deque<Sample> samples_;
    int64_t first_;
    bool isComplete_ = false;
};

}  // namespace quorin
