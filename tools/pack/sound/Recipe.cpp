/*
 * Translates a recipe into a score and has it played. Each voice is read into a pattern note,
 * which its tune or its repeats copy to successive start times; times are milliseconds in the
 * recipe and seconds from there on. Limits on single notes are checked as they are added, those on
 * the whole sound before `synth::play` allocates its mix. `mp3Of` wraps all this in the workshop's
 * memory, so a recipe with a kept result is neither played nor encoded.
 */
#include "sound/Recipe.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/codec/MediaWriter.h"
#include "runtime/Strings.h"
#include "sound/Synth.h"

namespace quorin::pack {
namespace {

using synth::Note;
using synth::Score;

constexpr double kLongestSound = 300;
/// Notes ring on together, but so many of them, or so long, take minutes to play and all the memory.
constexpr size_t kMostNotes = 100'000;
// Comes to 4800 seconds.
constexpr double kLongestNotesTogether = 16 * kLongestSound;
constexpr double kLongestEcho = 10;
constexpr int kKilobits = 96;
// The position of a name is cast to `synth::Wave`, so the order must be that of the enumeration.
constexpr std::string_view kWaveNames[] = {"sine", "triangle", "square", "saw", "noise"};

/// A note, which rings out within the longest sound.
void addNote(Score& score, const Node& voice, const Note& note) {
    if (score.notes.size() >= kMostNotes) voice.refuse("a sound has at most {} notes", kMostNotes);
    if (note.start + note.length > kLongestSound)
        voice.refuse("a note rings on past {} seconds", kLongestSound);
    score.notes.push_back(note);
}

// `usual` is in milliseconds too: 200 gives 0.2.
double secondsOf(const Node& milliseconds, double usual) {
    const double seconds = milliseconds.numberOr(usual) / 1000;
    if (seconds < 0) milliseconds.refuse("a time cannot be negative");
    return seconds;
}

/// Hertz, or a note such as C4, F#3 or Bb5.
double pitchOf(const Node& source) {
    // The position of a letter is its distance from C in semitones, with dots for the black keys:
    // E is 4, F is 5, A is 9.
    constexpr std::string_view kScale = "C.D.EF.G.A.B";
    constexpr int kConcertA = 4 * 12 + 9;

    const std::string& name = source.text();
    // Zero and negative numbers fall through and are refused below, as they do not begin with a
    // letter of the scale.
    if (source.isNumber() && source.number() > 0) return source.number();
    // The dot is excluded by hand, because the search would find it in the scale.
    if (name.size() < 2 || name[0] == '.' || kScale.find(name[0]) == kScale.npos)
        source.refuse("\"{}\" is no pitch", name);

    const int sign = (name[1] == '#') - (name[1] == 'b');
    const int octave = Node::scalar(source.place(), name.substr(sign ? 2 : 1)).whole();
    // For Bb5 this is 5 * 12 + 11 - 1 = 70, which is 13 semitones above A4 at 57, so about 932 Hz.
    return 440 * std::exp2((octave * 12 + static_cast<int>(kScale.find(name[0])) + sign - kConcertA) / 12.0);
}

// Serves the cutoff as well, which may therefore be written as a note. Several values make a
// glide.
std::vector<double> pitchesOf(const Node& source) {
    std::vector<double> pitches;
    for (const Node& one : source.oneOrMany()) pitches.push_back(pitchOf(one));
    return pitches;
}

Note noteOf(const Node& voice) {
    voice.allowOnly("wave pitch cutoff ms at volume attack sustain vibrato pan notes repeat ring");
    const auto wave = std::ranges::find(kWaveNames, voice["wave"].textOr("sine"));
    if (wave == std::end(kWaveNames)) voice["wave"].refuse("expected sine, triangle, square, saw or noise");

    Note note{.wave = static_cast<synth::Wave>(wave - kWaveNames),
              .start = secondsOf(voice["at"], 0),
              .length = secondsOf(voice["ms"], 200),
              .pitch = pitchesOf(voice["pitch"]),
              .cutoff = pitchesOf(voice["cutoff"]),
              .volume = voice["volume"].numberOr(0.4),
              .attack = secondsOf(voice["attack"], 4),
              .sustain = voice["sustain"].numberOr(0),
              .vibrato = voice["vibrato"].numberOr(0),
              .pan = voice["pan"].numberOr(0)};
    // At the sample rate the phase completes a turn with each sample, so noise without a pitch
    // takes a new random value every time.
    if (note.pitch.empty()) note.pitch = {note.wave == synth::Wave::Noise ? double{kSampleRate} : 440};
    return note;
}

/// One step of a tune: "C4", "C4+E4:2" for a chord of two beats, "-" for a rest, "x" for the voice's own
/// pitch. Gives its length.
double addStep(Score& score, const Node& voice, const Node& step, Note note, double beat) {
    const std::string& written = step.text();
    const double length =
        beat *
        (text::contains(written, ":") ? Node::scalar(step.place(), text::after(written, ":")).number() : 1);
    if (length <= 0) step.refuse("\"{}\" takes no time", written);
    // Without `ms` the note follows its step: a step of 0.5 s with a `ring` of 1.5 sounds for 0.75
    // s and overlaps the next.
    if (!voice["ms"]) note.length = length * voice["ring"].numberOr(1);

    for (const std::string& name : text::split(text::before(written, ":"), "+")) {
        // A rest adds no note, but its length is still returned and moves the tune on.
        if (name == "-") continue;
        // `note` is a copy, so the pitch set here does not reach the next step, where "x" again
        // means the voice's own.
        if (name != "x") note.pitch = {pitchOf(Node::scalar(step.place(), name))};
        addNote(score, voice, note);
    }
    return length;
}

void addVoice(Score& score, const Node& voice, double beat) {
    Note note = noteOf(voice);
    const Node notes = voice["notes"];
    const std::vector<std::string> steps = wordsOf(notes.textOr(""));
    // The check on the start ends a long repeat of rests, which add no notes that could be
    // refused. The length is then past the limit, and `samplesOf` refuses it.
    for (int round = 0; round < voice["repeat"].numberOr(1) && note.start <= kLongestSound; ++round) {
        if (!notes) {
            addNote(score, voice, note);
            note.start += note.length;
        }
        for (const std::string& step : steps) {
            // A bar line is for the reader and takes no time.
            if (step != "|")
                note.start += addStep(score, voice, Node::scalar(notes.place(), step), note, beat);
        }
    }
    // Measures where the steps end, not where the last note fades; what rings on is left for
    // `play` to append or fold back.
    score.length = std::max(score.length, note.start);
}

}  // namespace

std::vector<Sample> samplesOf(const Node& recipe) {
    // A single voice or a bare list is wrapped, so that the rest sees one form.
    const Node whole = recipe["voices"] ? recipe : recipe.under("voices");
    whole.allowOnly("voices tempo echo loop");

    Score score{.isLoop = whole["loop"].isOn()};
    // Seconds to a beat: the usual tempo of 120 gives 0.5, and "C4+E4:2" then lasts 1 s.
    for (const Node& voice : whole["voices"].oneOrMany())
        addVoice(score, voice, 60 / whole["tempo"].numberOr(120));
    if (!(score.length >= 0.001 && score.length <= kLongestSound)) {
        recipe.refuse("a sound lasts between 1 ms and {} seconds", kLongestSound);
    }
    // The count alone is not enough: 100000 notes of 0.2 s pass it, yet come to 20000 s.
    double together = 0;
    for (const Note& note : score.notes) together += note.length;
    if (together > kLongestNotesTogether)
        recipe.refuse("the notes of a sound last more than {} seconds together", kLongestNotesTogether);
    if (const Node echo = whole["echo"]) {
        // An echo of [250, 0.4] comes after 0.25 s at 0.4 of the level. A share of 1 or more would
        // not fade; zero or less leaves the echo out.
        score.echoDelay = echo.point().x / 1000;
        score.echoShare = echo.point().y;
        if (!(score.echoDelay > 0 && score.echoDelay <= kLongestEcho) || score.echoShare >= 1)
            echo.refuse("expected [ms up to {}, a share below 1]", kLongestEcho * 1000);
    }
    return synth::play(score);
}

std::string mp3Of(const Workshop& workshop, const Node& recipe) {
    return workshop.remembered(recipe, [&] { return MediaWriter::encodeMp3(samplesOf(recipe), kKilobits); });
}

}  // namespace quorin::pack
