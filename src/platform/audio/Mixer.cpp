/*
 * Mixes the playing sounds into stereo samples. `start` adds a voice to the list, and `mix` lets
 * each one add its share to a block of float sums, which are then turned into samples; `skip`
 * moves the voices on without sound. The mutex guards the list and the state of its voices, as
 * `mix` may run on the device's thread while others start, stop or change sounds.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace quorin {
namespace {

// Also the size of the arrays on the stack, in `mix` and in `Voice::addTo`; a voice must not be
// asked to add more than this at once.
constexpr size_t kBlockSamples = 256;
constexpr double kLoudestLevel = 1000;

struct Sum {
    float left = 0;
    float right = 0;
};

/// Left to left, left to right, right to left, right to right.
using Gains = std::array<float, 4>;

Gains gainsOf(const SoundTransform& transform) {
    // The comparison is false for NaN as well, so NaN and negative levels become silence.
    const auto sane = [](double level) { return level > 0 ? std::min(level, kLoudestLevel) : 0; };
    const auto gain = [&](double level) {
        // Dividing by the full scale here makes the sums fractions of it: a full-scale sample at
        // volume 0.5 adds 0.5.
        return static_cast<float>(sane(transform.volume) * sane(level) / Sample::kFullScale);
    };
    return {gain(transform.leftToLeft), gain(transform.leftToRight), gain(transform.rightToLeft),
            gain(transform.rightToRight)};
}

}  // namespace

// A voice has no lock of its own. Once it is in the list, the mixer calls it with the mutex held.
class Mixer::Voice {
public:
    Voice(std::shared_ptr<const SampleBuffer> buffer, int64_t start, int plays, const Gains& gains)
        : buffer_(std::move(buffer)),
          start_(start),
          position_(start),
          playsLeft_(plays),
          gains_(gains),
          target_(gains) {}

    Progress progress() const { return {position_, playsLeft_ == 0}; }

    void aimAt(const Gains& gains) {
        target_ = gains;
        // Levels set just after the start, as a fade-in does, hold from the first sample.
        if (!hasSounded_) gains_ = gains;
        // Later changes glide from the present gains, even in the middle of another glide, so the
        // level does not jump.
        glideLeft_ = gains_ == target_ ? 0 : kGlideSamples;
    }

    /// Moves on by `count` samples, and adds them to `sums` unless that is null.
    void advance(int64_t count, Sum* sums) {
        if (isPaused) return;

        const auto [end, isComplete] = buffer_->extent();
        while (count > 0 && playsLeft_ > 0) {
            // The position can lie at or beyond the end of what the buffer holds so far; the run
            // is then 0, not negative.
            const int64_t run = std::clamp<int64_t>(end - position_, 0, count);
            if (sums) {
                addTo({sums, static_cast<size_t>(run)});
                sums += run;
            }
            position_ += run;
            count -= run;
            // Either the request is met, or the buffer is still being filled. In the second case
            // the voice waits in place, and its play does not count as finished.
            if (position_ < end || !isComplete) break;

            // With an end of 1000, a start of 200, two plays and the position at 900, a request
            // for 256 takes 100, returns to 200 and takes 156 more. A start at or past the end has
            // nothing to play, so all its plays end at once.
            playsLeft_ = start_ < end ? playsLeft_ - 1 : 0;
            position_ = playsLeft_ > 0 ? start_ : end;
        }
    }

    bool isPaused = false;

private:
    void addTo(std::span<Sum> sums) {
        if (sums.empty()) return;
        hasSounded_ = true;

        std::array<Sample, kBlockSamples> samples;
        buffer_->read(position_, std::span(samples).first(sums.size()));
        for (size_t i = 0; i < sums.size(); ++i) {
            if (glideLeft_ > 0) glide();
            const float left = samples[i].left;
            const float right = samples[i].right;
            sums[i].left += left * gains_[0] + right * gains_[2];
            sums[i].right += left * gains_[1] + right * gains_[3];
        }
    }

    void glide() {
        for (size_t i = 0; i < gains_.size(); ++i) {
            // Dividing by the steps left gives a straight line that arrives on the last step: from
            // 0 to 1 in four steps, 0.25, 0.5, 0.75 and 1.
            gains_[i] += (target_[i] - gains_[i]) / static_cast<float>(glideLeft_);
        }
        --glideLeft_;
    }

    const std::shared_ptr<const SampleBuffer> buffer_;
    const int64_t start_;
    int64_t position_;
    int playsLeft_;
    Gains gains_;
    Gains target_;
    int glideLeft_ = 0;
    bool hasSounded_ = false;
};

std::shared_ptr<Mixer::Voice> Mixer::start(std::shared_ptr<const SampleBuffer> buffer, int64_t start,
                                           int plays, const SoundTransform& transform) {
    auto voice = std::make_shared<Voice>(std::move(buffer), start, std::max(plays, 1), gainsOf(transform));

    const std::lock_guard lock(mutex_);
    // Voices that have ended stay in the list until the next start, where they make room before
    // the limit is tested. At the limit the caller gets null.
    std::erase_if(voices_, [](const auto& other) { return other->progress().hasEnded; });
    if (voices_.size() >= kMaxVoices) return nullptr;
    voices_.push_back(voice);
    return voice;
}

void Mixer::stop(const std::shared_ptr<Voice>& voice) {
    const std::lock_guard lock(mutex_);
    std::erase(voices_, voice);
}

void Mixer::setPaused(Voice& voice, bool isPaused) {
    const std::lock_guard lock(mutex_);
    voice.isPaused = isPaused;
}

void Mixer::setTransform(Voice& voice, const SoundTransform& transform) {
    const std::lock_guard lock(mutex_);
    voice.aimAt(gainsOf(transform));
}

Mixer::Progress Mixer::progress(const Voice& voice) const {
    const std::lock_guard lock(mutex_);
    return voice.progress();
}

void Mixer::mix(std::span<Sample> output) {
    const std::lock_guard lock(mutex_);
    while (!output.empty()) {
        const size_t count = std::min(output.size(), kBlockSamples);
        // The sums start at zero through the initialisers of `Sum`, so without voices the output
        // is silence.
        std::array<Sum, kBlockSamples> sums;
        for (const auto& voice : voices_) voice->advance(static_cast<int64_t>(count), sums.data());
        for (size_t i = 0; i < count; ++i) output[i] = Sample::of(sums[i].left, sums[i].right);
        output = output.subspan(count);
    }
}

void Mixer::skip(int64_t samples) {
    const std::lock_guard lock(mutex_);
    // Without sums no block arrays are needed, so any length goes in one step. Gains do not glide
    // here, and a voice that has only been skipped still counts as not having sounded.
    for (const auto& voice : voices_) voice->advance(samples, nullptr);
}

}  // namespace quorin
