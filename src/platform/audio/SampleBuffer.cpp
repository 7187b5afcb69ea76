/*
 * Holds a stretch of a sound that one thread can append to while another reads. `first_` is the
 * position of the oldest sample held, so positions stay valid when `discardBefore` drops samples
 * from the front. Each method takes the lock for itself, so an extent may be out of date by the
 * time `read` runs.
 */
#include "platform/audio/SampleBuffer.h"

#include <algorithm>

namespace quorin {

void SampleBuffer::append(std::span<const Sample> samples) {
    const std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

void SampleBuffer::finish() {
    const std::lock_guard lock(mutex_);
    isComplete_ = true;
}

void SampleBuffer::discardBefore(int64_t position) {
    const std::lock_guard lock(mutex_);
    // With `first_` at 100 and 50 samples held, discarding before 120 drops 20; discarding before
    // 500 drops just the 50 and leaves `first_` at 150.
    const int64_t count = std::clamp<int64_t>(position - first_, 0, std::ssize(samples_));
    samples_.erase(samples_.begin(), samples_.begin() + count);
    first_ += count;
}

SampleBuffer::Extent SampleBuffer::extent() const {
    const std::lock_guard lock(mutex_);
    return {first_ + std::ssize(samples_), isComplete_};
}

void SampleBuffer::read(int64_t position, std::span<Sample> into) const {
    std::fill(into.begin(), into.end(), Sample());

    const std::lock_guard lock(mutex_);
    const int64_t from = std::max(position, first_);
    const int64_t to = std::min<int64_t>(position + std::ssize(into), first_ + std::ssize(samples_));
    if (from < to)
        std::copy_n(samples_.begin() + (from - first_), to - from, into.begin() + (from - position));
}

}  // namespace quorin
