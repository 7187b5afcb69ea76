/*
 * Works out the level of one instance from its playback position. The constructor and the fade and
 * ramp methods only note stretches of playback; `updateLevel` later turns them into `cv` and
 * passes that to the channel. A ramp sets the level and a fade is multiplied onto it. Finished
 * ramps and fade-ins are removed, so that `isTimed` can become false again.
 */
#include "movie/sound/PlayingSound.h"

#include <algorithm>

#include "platform/time/Clock.h"
#include "tooles/util/Preferences.h"

namespace quorin {
namespace {

double toHundredths(double level) {
    return roundHalfUp(level * 100) / 100;
}

}  // namespace

double PlayingSound::Span::progress(double position) const {
    // For a start of 2000 and a length of 500, position 2250 gives 0.5. The test for length also
    // avoids a division by zero.
    return length > 0 ? std::clamp((position - start) / length, 0.0, 1.0) : 1;
}

PlayingSound::PlayingSound(Ref<Sound> sound, Ref<SoundChannel> channel, const Util::PlayOptions& options,
                           double groupScale)
    : s(std::move(sound)),
      channel(std::move(channel)),
      group(options.group),
      type(options.type),
      time(Clock::now()),
      volume(options.volume),
      cv(options.volume * groupScale),
      startTime(givenOr(options.startTime, 0)),
      endTime(options.endTime),
      finRet(options.finRet),
      finArgas(options.argas) {
    if (!isNaN(options.eIn)) {
        fadeIn_ = Span{startTime, options.eIn};
        // Silent until the first tick moves the fade-in on.
        cv = 0;
    }
    if (!isNaN(options.eOut)) {
        // A sound of 10000 ms with an `eOut` of 2000 starts to fade at 8000. An `eOut` longer than
        // the sound starts at 0. `s` is read because `sound` has been moved from.
        fadeOut_ = Span{std::max(givenOr(endTime, s->length()) - options.eOut, 0.0), options.eOut};
    }
}

bool PlayingSound::isTimed() const {
    return !isNaN(endTime) || fadeIn_ || fadeOut_ || groupRamp_ || volumeRamp_;
}

bool PlayingSound::isOver() const {
    const double position = channel->position();
    // A sound that loops can come round to its beginning between two ticks, without being seen at its end.
    return endTime <= position || position < fadedOutFrom_;
}

PlayingSound::Span PlayingSound::spanFromNow(double length) const {
    const double position = channel->position();
    // Cut to what is left of the sound: at 9800 of 10000, a length of 1000 becomes 200.
    return {position, std::min(position + givenOr(length, 0), s->length()) - position};
}

void PlayingSound::fadeOut(double length) {
    // Replaces a fade-out and an end that were requested at the start.
    fadeOut_ = spanFromNow(length);
    fadedOutFrom_ = fadeOut_->start;
    endTime = fadeOut_->start + fadeOut_->length;
}

void PlayingSound::cancelOut() {
    fadeOut_.reset();
    endTime = fadedOutFrom_ = kNaN;
}

void PlayingSound::rampVolume(double target, double length) {
    volumeRamp_ = Ramp{spanFromNow(length), volume, target - volume};
}

void PlayingSound::rampToGroupScale(double groupScale, double length) {
    // Starts from the present level, so a change during another ramp does not jump.
    groupRamp_ = Ramp{spanFromNow(length), cv, toHundredths(volume * groupScale - cv)};
}

void PlayingSound::updateLevel(double groupScale) {
    const double position = channel->position();
    double base = volume * groupScale;

    const auto ramped = rampedLevel(position, groupScale);
    if (ramped) cv = *ramped;
    if (ramped && Util::isPlaySound()) base = *ramped;

    const auto fade = fadeFactor(position);
    if (fade) cv = base * *fade;
    // Without a ramp or fade the level is left alone, which is how a `kPlain` sound keeps the one
    // it started with.
    if (ramped || fade) applyLevel();
}

std::optional<double> PlayingSound::rampedLevel(double position, double groupScale) {
    if (groupRamp_) {
        const Ramp ramp = *groupRamp_;
        // A position before the ramp's start means that the sound has looped, and the ramp counts
        // as finished.
        const double progress = position < ramp.span.start ? 1 : ramp.span.progress(position);
        if (progress == 1) groupRamp_.reset();
        return toHundredths(ramp.from + ramp.change * progress);
    }
    // Waits while a group ramp runs, then goes on at the progress that the position has reached by
    // then.
    if (volumeRamp_) {
        const double progress = volumeRamp_->span.progress(position);
        volume = volumeRamp_->from + volumeRamp_->change * progress;
        if (progress == 1) volumeRamp_.reset();
        return volume * groupScale;
    }
    return std::nullopt;
}

std::optional<double> PlayingSound::fadeFactor(double position) {
    // Once begun, the fade-out takes precedence over an unfinished fade-in.
    if (fadeOut_ && position > fadeOut_->start) return 1 - fadeOut_->progress(position);
    if (!fadeIn_) return std::nullopt;

    const double progress = fadeIn_->progress(position);
    if (progress == 1) fadeIn_.reset();
    return progress;
}

void PlayingSound::applyLevel() const {
    channel->setSoundTransform({.volume = Util::isPlaySound() ? cv : 0});
}

}  // namespace quorin
