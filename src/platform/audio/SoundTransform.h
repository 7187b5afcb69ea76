#pragma once

namespace quorin {

/// How loud a channel is, and how much of each side of the sound goes to each speaker. Levels may exceed 1;
/// one that is negative or not given is silent.
struct SoundTransform {
    double volume = 1;
    double leftToLeft = 1;
    /// The left side of the sound, in the right speaker.
    double leftToRight = 0;
    double rightToLeft = 0;
    double rightToRight = 1;

    bool operator==(const SoundTransform&) const = default;
};

}  // namespace quorin
