/*
 * Plays the tracks' animations on one shared skeleton. `setAnimation` prepares a track and, when
 * mixing, records fades from the present pose. `advance` then moves and applies the tracks in the
 * order of their index, so later ones overwrite earlier ones, updates the world transform, and
 * only then raises the collected signals.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

/// A step that spans more loops than this, as only an absurdly short animation allows, reports no more.
constexpr int kMostLoopsInAStep = 100;

bool isAngle(const PoseProperty& property) {
    return property.field == decltype(property.field)(&BonePose::angle);
}

}  // namespace

void AnimationState::dispose() {
    tracks_.clear();
    removeAllEventListeners();
    EventDispatcher::dispose();
}

void AnimationState::setAnimation(int index, std::string_view name, bool loop, double mixTime) {
    Track track;
    track.animation = skeleton_.data().findAnimation(name);
    if (!track.animation) fail("the skeleton has no animation \"{}\"", name);

    // One without length is a pose: it ends once instead of in every step.
    track.loop = loop && track.animation->duration > 0;
    // Signals still waiting from the replaced animation carry the old number, so `raise` drops
    // them.
    track.serial = ++lastSerial_;
    if (mixTime > 0) {
        track.mixTime = mixTime;
        // For an unused index this creates an empty track, whose null animation `beginMix` checks
        // for. The old track must stay in place until the fades are built from it.
        beginMix(track, tracks_[index]);
    }
    tracks_[index] = std::move(track);
}

const Animation* AnimationState::animation(int track) const {
    const auto found = tracks_.find(track);
    return found == tracks_.end() ? nullptr : found->second.animation;
}

void AnimationState::beginMix(Track& track, const Track& previous) {
    const auto addFade = [&](const PoseProperty& property, const Timeline* to) {
        const auto isSame = [&](const Fade& fade) { return fade.property == property; };
        // The first fade for a property wins. The new animation's timelines are therefore added
        // first, and what is left over fades to the setup pose.
        if (std::any_of(track.fades.begin(), track.fades.end(), isSame)) return;

        double from = skeleton_.valueOf(property);
        if (isAngle(property)) {
            // The short way round.
            const double target = to ? to->valueAt(0) : skeleton_.setupValueOf(property);
            // From 350 to a target of 10 the remainder of 340 is -20, so the fade starts at -10
            // and turns 20 degrees instead of 340.
            from = target + std::remainder(from - target, 360);
        }
        track.fades.push_back({property, from, to});
    };

    for (const Timeline& timeline : track.animation->timelines) addFade(timeline.property, &timeline);
    if (!previous.animation) return;

    for (const Timeline& timeline : previous.animation->timelines) addFade(timeline.property, nullptr);
    // Numbers still fading from an even earlier animation would otherwise stop halfway.
    for (const Fade& unfinished : previous.fades) addFade(unfinished.property, nullptr);
    // Attachments cannot melt.
    for (const auto& timeline : previous.animation->attachmentTimelines) {
        skeleton_.setAttachment(timeline.slot, skeleton_.data().slots()[timeline.slot].attachmentName);
    }
}

void AnimationState::advance(double seconds) {
    // Signals wait until all tracks are applied, since a listener may call `setAnimation` and
    // change `tracks_`.
    std::vector<Signal> signals;
    for (auto& [index, track] : tracks_) {
        if (seconds > 0 && std::isfinite(seconds)) moveOn(index, track, seconds, signals);
        apply(track);
    }
    skeleton_.updateWorldTransform();
    for (const Signal& signal : signals) raise(signal);
}

void AnimationState::moveOn(int index, Track& track, double seconds, std::vector<Signal>& signals) {
    // Counted even after the animation has ended, so that a mix longer than the animation still
    // finishes.
    track.mixElapsed += seconds;
    if (track.hasEnded) return;

    const auto& cues = track.animation->cues;
    const double duration = track.animation->duration;
    track.time += seconds;
    for (int loops = 0; loops < kMostLoopsInAStep; ++loops) {
        const double reached = track.time + kKeyTimeTolerance;
        while (track.nextCue < cues.size() && cues[track.nextCue].time <= reached) {
            signals.push_back({index, track.serial, &cues[track.nextCue++]});
        }
        // With a duration of 1, a looping track at 0.9 that moves by 1.3 reaches 2.2. It signals
        // two ends, replays the cues from the start of each loop, and stops at 0.2.
        if (reached < duration) return;

        signals.push_back({index, track.serial, nullptr});
        if (!track.loop) {
            track.time = duration;
            track.hasEnded = true;
            return;
        }
        // The tolerance can end a loop a hair early, which would make the difference negative.
        track.time = std::max(track.time - duration, 0.0);
        track.nextCue = 0;
    }
    // Only looping tracks get here, and `setAnimation` allows looping only for a duration above 0,
    // so the division is defined.
    track.time = std::fmod(track.time, duration);
}

void AnimationState::apply(Track& track) {
    for (const auto& timeline : track.animation->attachmentTimelines) {
        skeleton_.setAttachment(timeline.slot, timeline.nameAt(track.time));
    }
    for (const Timeline& timeline : track.animation->timelines) {
        skeleton_.valueOf(timeline.property) = timeline.valueAt(track.time);
    }
    if (track.fades.empty()) return;

    // Fades exist only when `setAnimation` was given a positive `mixTime`, so this does not divide
    // by zero.
    const double share = std::min(track.mixElapsed / track.mixTime, 1.0);
    for (const Fade& fade : track.fades) {
        // The target is taken at the current time, so the fade closes in on a moving animation and
        // meets it without a jump.
        const double target = fade.to ? fade.to->valueAt(track.time) : skeleton_.setupValueOf(fade.property);
        skeleton_.valueOf(fade.property) = std::lerp(fade.from, target, share);
    }
    if (share == 1) track.fades.clear();
}

void AnimationState::raise(const Signal& signal) {
    const auto track = tracks_.find(signal.track);
    // An earlier listener may have replaced the animation or disposed of the tracks since the
    // signal was queued.
    if (track == tracks_.end() || track->second.serial != signal.serial) return;

    if (signal.cue) {
        dispatchEventWith(EVENT_CUE, false, signal.cue->data);
    } else {
        dispatchEventWith(EVENT_COMPLETE, false, signal.track);
    }
}

}  // namespace quorin
