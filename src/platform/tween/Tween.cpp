/*
 * Runs tweens from construction to their one end. The animation clock calls advanceTime(), which
 * adds up the time, eases it into progress_ and has step() write every track; the last step goes
 * on to complete(). Completion and stop() both pass through end(), which lets go of all that the
 * tween holds. Setters and callbacks may stop the tween while it is at work, so the code copies
 * what it is about to use and asks isOver() again afterwards.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// Frame times that add up to a tween's time on paper may fall short of it by a rounding error.
constexpr double kTimeSlack = 1e-9;

/// Every tween that is not over, on the clock or off it. Never destroyed, as statics hold tweens.
std::unordered_set<Tween*>& liveTweens() {
    static auto* tweens = new std::unordered_set<Tween*>;
    return *tweens;
}

double zeroUnlessPositive(double seconds) {
    // NaN fails the comparison too, and so gives 0.
    return seconds > 0 ? seconds : 0;
}

const auto kClass =
    defineClass<Tween>("animation.Tween")
        .factory([](const Value& target, double seconds, std::string_view transition) {
            return make<Tween>(target, seconds, TweenOptions{.transition = transition});
        })
        .property("target", &Tween::target)
        .property("totalTime", &Tween::totalTime)
        .property("currentTime", &Tween::currentTime)
        .property("progress", &Tween::progress)
        .property("isComplete", &Tween::isComplete)
        .property("delay", &Tween::delay, &Tween::setDelay)
        .property("transition", &Tween::transition, &Tween::setTransition)
        .field("onUpdate", &Tween::onUpdate)
        .field("onUpdateArgs", &Tween::onUpdateArgs)
        .field("onComplete", &Tween::onComplete)
        .field("onCompleteArgs", &Tween::onCompleteArgs)
        .method("animate", [](Tween& self, Key property, double end) { self.animate(property, end); })
        .method("moveTo", &Tween::moveTo)
        .method("scaleTo", &Tween::scaleTo)
        .method("fadeTo", &Tween::fadeTo)
        .method("advanceTime", &Tween::advanceTime);

}  // namespace

/// One number on its way. Counted, because a setter may stop the tween that is calling it.
struct Tween::Track : Counted {
    /// Empty for a pair of functions that the caller gave.
    Text property;
    std::function<double()> get;
    std::function<void(double)> set;
    double end = 0;
    std::optional<double> start;
};

Ref<Tween> Tween::to(const Value& target, double seconds, std::initializer_list<Goal> goals,
                     TweenOptions options) {
    const auto tween = make<Tween>(target, seconds, std::move(options));
    for (const Goal& goal : goals) tween->animate(goal.property, goal.end);
    tween->start();
    return tween;
}

Ref<Tween> Tween::number(double from, double end, double seconds, std::function<void(double)> step,
                         TweenOptions options) {
    const auto tween = make<Tween>(Value(), seconds, std::move(options));
    tween->animate([from] { return from; }, std::move(step), end);
    tween->start();
    return tween;
}

void Tween::cancel(Ref<Tween>& holder) {
    if (const auto tween = std::exchange(holder, nullptr)) tween->stop();
}

void Tween::stopAllOf(const Value& target) {
    // The tweens that number() makes have no target, so an absent one must not be used to pick
    // tweens.
    if (target.isAbsent()) return;

    // Collected first, because stop() erases from the set that is being walked.
    std::vector<Tween*> found;
    for (Tween* tween : liveTweens()) {
        if (tween->target_.same(target)) found.push_back(tween);
    }
    for (Tween* tween : found) tween->stop();
}

Tween::Tween(Value target, double seconds, TweenOptions options)
    : onUpdate(std::move(options.onUpdate)),
      onComplete(std::move(options.onComplete)),
      onCompleteArgs(std::move(options.onCompleteArgs)),
      target_(std::move(target)),
      totalTime_(zeroUnlessPositive(seconds)),
      instantIfZero_(options.instantIfZero) {
    setDelay(options.delay);
    setTransition(options.transition);
    // Registered here and not in start(), so stopAllOf() also finds a tween that has not been
    // started.
    liveTweens().insert(this);
}

Tween::~Tween() {
    liveTweens().erase(this);
}

void Tween::animate(Key property, double end) {
    if (isOver() || target_.isAbsent() || std::isnan(end)) return;
    if (const auto* object = target_.peek<Object>(); object && !object->hasMember(property)) {
        fail("cannot animate \"{}\" of {}", property, object->className());
    }

    std::erase_if(tracks_, [&](const Ref<Track>& track) { return track->property.key() == property; });
    const Text name = Text::of(property);
    animate([target = target_, name] { return target[name].toNumber(); },
            [target = target_, name](double value) { target.set(name, value); }, end);
    // The new track is surely the last one: both early exits of the call above were ruled out at
    // the top.
    tracks_.back()->property = name;
}

void Tween::animate(std::function<double()> get, std::function<void(double)> set, double end) {
    if (isOver() || std::isnan(end)) return;

    const auto track = make<Track>();
    track->get = std::move(get);
    track->set = std::move(set);
    track->end = end;
    tracks_.push_back(track);
}

void Tween::moveTo(double x, double y) {
    animate("x", x);
    animate("y", y);
}

void Tween::scaleTo(double scale) {
    animate("scaleX", scale);
    animate("scaleY", scale);
}

void Tween::fadeTo(double alpha) {
    animate("alpha", alpha);
}

double Tween::currentTime() const {
    return std::clamp(elapsed_ - delay_, 0.0, totalTime_);
}

void Tween::setDelay(double seconds) {
    delay_ = zeroUnlessPositive(seconds);
}

void Tween::setTransition(std::string_view name) {
    transitionName_ = findTransition(name) ? name : "linear";
    // Never null, since "linear" is in the table. An empty name runs as "linear" too, but without
    // a report.
    ease_ = findTransition(transitionName_);
    if (!name.empty() && name != transitionName_) report(fmt::format("unknown transition: {}", name));
}

void Tween::start() {
    if (isOver()) return;

    AnimationClock::add(this);
    if (instantIfZero_ && totalTime_ == 0 && delay_ == 0) advanceTime(0);
}

void Tween::stop() {
    if (!isOver()) end(State::Stopped);
    AnimationClock::remove(this);
}

void Tween::dispose() {
    stop();
    Object::dispose();
}

void Tween::advanceTime(double time) {
    if (isOver()) return AnimationClock::remove(this);

    elapsed_ += zeroUnlessPositive(time);
    const double running = elapsed_ - delay_;
    // If thirty steps of 1/60 add up to just under 0.5, a tween of 0.5 seconds still ends on the
    // thirtieth and not a frame later.
    const bool isLastStep = running >= totalTime_ - kTimeSlack;
    // Still in the delay, so no start value is read yet. A tween with no time gets past this as
    // soon as its delay is over, since that step is its last.
    if (running <= kTimeSlack && !isLastStep) return;

    // The last step takes exactly 1, whatever the curve would give. It also keeps a total time of
    // 0 out of the division.
    progress_ = isLastStep ? 1 : ease_(running / totalTime_);
    try {
        step();
    } catch (...) {
        stop();  // Or it would fail again in every frame.
        throw;
    }
    // A setter or onUpdate may have stopped the tween in this very step, and then onComplete must
    // not be called.
    if (isLastStep && !isOver()) complete();
}

void Tween::step() {
    // All starts first: setting one property, such as a width, can move another.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const Ref<Track> track = tracks_[i];
        if (!track->start) track->start = track->get();
    }
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const Ref<Track> track = tracks_[i];
        // Added by a setter during this loop, too late for its start to have been read above.
        if (!track->start) continue;

        // Something that had no value yet has no way to go.
        const double start = *track->start;
        const bool isThere = progress_ == 1 || !std::isfinite(start);
        // From 100 to 200, a progress of 0.25 sets 125, and one of 1.1, from a curve that
        // overshoots, sets 210. At 1 the end value is set as given, free of rounding.
        track->set(isThere ? track->end : start + (track->end - start) * progress_);
    }
    // Both are copied, since the function may stop the tween and so clear them. If a setter has
    // stopped it already, onUpdate is null and nothing is called.
    if (const Function update = onUpdate) update.apply(std::vector(onUpdateArgs));
}

void Tween::complete() {
    // Copied before end() clears them. The call comes last, when the tween is complete and off the
    // clock, so the function can start another tween of the same target.
    const Function done = onComplete;
    const std::vector<Value> arguments = onCompleteArgs;
    end(State::Complete);
    AnimationClock::remove(this);
    if (done) done.apply(arguments);
}

void Tween::end(State state) {
    state_ = state;
    liveTweens().erase(this);
    // The tracks' functions hold the target too, so both must go. A target or callback that refers
    // back to the tween would otherwise form a cycle that reference counts cannot free.
    tracks_.clear();
    target_ = {};
    onUpdate = onComplete = nullptr;
    onUpdateArgs.clear();
    onCompleteArgs.clear();
}

}  // namespace quorin
