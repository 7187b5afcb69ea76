#pragma once

#include <vector>

#include "platform/audio/Sample.h"

/// The little synthesiser behind every sound of the sample game. Times are seconds, pitches hertz.
namespace quorin::pack::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Note {
    Wave wave = Wave::Sine;
    double start = 0;
    double length = 0;
    /// Points that the pitch glides through, evenly spread over the note.
    std::vector<double> pitch;
    /// The same for a low-pass filter; none for no filter.
    std::vector<double> cutoff;
    double volume = 0;
    double attack = 0;
    /// The share of its volume that the note keeps until it is let go.
    double sustain = 0;
    /// In semitones.
    double vibrato = 0;
    /// -1 is left, 1 right.
    double pan = 0;
};

struct Score {
    std::vector<Note> notes;
    double length = 0;
    double echoDelay = 0;
    double echoShare = 0;
    /// What rings on after the end is heard at the beginning.
    bool isLoop = false;
};

std::vector<Sample> play(const Score& score);

}  // namespace quorin::pack::synth
