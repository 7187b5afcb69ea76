/*
 * Renders a score into stereo samples. The notes are added one by one into a shared mix of floats,
 * which grows as far as they ring. The echo follows, then for a loop the tail is folded back onto
 * the beginning, so that echoes past the end are heard there too. Squeezing into the sample range
 * comes last, because it must see the full sum.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace quorin::pack::synth {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kRelease = 0.03;
constexpr double kVibratoRate = 6;
constexpr int kEchoes = 4;

using Mix = std::vector<std::array<float, 2>>;

size_t countOf(double seconds) {
    return static_cast<size_t>(samplesIn(seconds * 1000));
}

/// Evenly to the ear.
double glide(const std::vector<double>& points, double share) {
    // `points` must not be empty, or the subtraction below wraps around; `noteOf` fills in a
    // pitch, and an empty cutoff is not asked for.
    if (points.size() == 1) return points[0];
    const double place = share * static_cast<double>(points.size() - 1);
    // Held to the last pair, so that a share of 1 still has a point after it.
    const size_t index = std::min(static_cast<size_t>(place), points.size() - 2);
    // Interpolates by ratio: halfway from 200 to 800 lies 400, not 500.
    return points[index] * std::pow(points[index + 1] / points[index], place - static_cast<double>(index));
}

double levelOf(Wave wave, double phase, double noise) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTurn * phase);
        case Wave::Triangle: return 4 * std::abs(phase - 0.5) - 1;
        case Wave::Square: return phase < 0.5 ? 0.6 : -0.6;
        case Wave::Saw: return 0.7 * (2 * phase - 1);
        case Wave::Noise: return noise;
    }
    return 0;
}

double envelope(const Note& note, double time) {
    const double left = 1 - time / note.length;
    const double rise = note.attack > 0 ? std::min(time / note.attack, 1.0) : 1;
    // Halfway through, past the attack and before the release, a sustain of 0 gives 0.25 and one
    // of 0.5 gives 0.625. The last factor brings the final 0.03 s down to zero, so the note does
    // not break off with a click.
    return rise * std::lerp(left * left, 1.0, note.sustain) * std::min((note.length - time) / kRelease, 1.0);
}

void addNote(Mix& mix, const Note& note, std::minstd_rand& chance) {
    const size_t first = countOf(note.start);
    const size_t count = countOf(note.length);
    mix.resize(std::max(mix.size(), first + count));

    double phase = 0;
    double noise = 0;
    std::array<double, 2> filtered{};
    for (size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        const double share = time / note.length;
        // `vibrato` is in semitones: 1 sways the pitch by up to one semitone either way.
        const double wobble =
            note.vibrato == 0 ? 1 : std::exp2(note.vibrato / 12 * std::sin(kTurn * kVibratoRate * time));
        // Summed up sample by sample, so the wave stays continuous while the pitch changes.
        phase += glide(note.pitch, share) * wobble / kSampleRate;
        // Noise changes only when a turn is complete, so its pitch sets how often. `floor` also
        // covers steps of more than one turn.
        if (phase >= 1) {
            phase -= std::floor(phase);
            noise = 2.0 * static_cast<double>(chance()) / std::minstd_rand::max() - 1;
        }

        double level = levelOf(note.wave, phase, noise);
        if (!note.cutoff.empty()) {
            const double pull = 1 - std::exp(-kTurn * glide(note.cutoff, share) / kSampleRate);
            // Two low-pass stages in a row, the second fed by the result of the first.
            for (double& stage : filtered) level = stage += pull * (level - stage);
        }
        level *= note.volume * envelope(note, time);
        // A `pan` of 0.5 halves the left side and leaves the right one full; 0 leaves both full.
        mix[first + i][0] += static_cast<float>(level * std::min(1 - note.pan, 1.0));
        mix[first + i][1] += static_cast<float>(level * std::min(1 + note.pan, 1.0));
    }
}

void addEcho(Mix& mix, size_t delay, double share) {
    mix.resize(mix.size() + kEchoes * delay);
    // Must run forwards, since it reads places that already hold an echo: a share of 0.5 returns
    // as 0.5, 0.25, 0.125 and so on, changing sides each time.
    for (size_t i = delay; i < mix.size(); ++i) {
        for (const int side : {0, 1}) mix[i][side] += static_cast<float>(share * mix[i - delay][1 - side]);
    }
}

}  // namespace

std::vector<Sample> play(const Score& score) {
    const size_t length = countOf(score.length);
    Mix mix(length);
    // Starts from the default seed, so the same score gives the same noise.
    std::minstd_rand chance;
    for (const Note& note : score.notes) addNote(mix, note, chance);
    if (score.echoShare > 0) addEcho(mix, countOf(score.echoDelay), score.echoShare);

    if (score.isLoop) {
        for (size_t i = length; i < mix.size(); ++i) {
            // With a length of 1000, the sample at 2300 lands on 300; a tail longer than the loop
            // goes round several times.
            for (const int side : {0, 1}) mix[i % length][side] += mix[i][side];
        }
        mix.resize(length);
    }

    std::vector<Sample> samples;
    samples.reserve(mix.size());
    // Too many voices at once are squeezed instead of cut.
    for (const auto& [left, right] : mix) samples.push_back(Sample::of(std::tanh(left), std::tanh(right)));
    return samples;
}

}  // namespace quorin::pack::synth
