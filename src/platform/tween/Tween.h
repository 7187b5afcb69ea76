#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/AnimationClock.h"
#include "platform/tween/Transition.h"

namespace quorin {

/// What may be said of a tween besides its target, its time and its end values.
struct TweenOptions {
    /// A name that findTransition() knows. Any other is logged and runs as "linear".
    std::string_view transition = "linear";
    /// Seconds before it begins.
    double delay = 0;
    /// After each step, the last one too.
    Function onUpdate;
    Function onComplete;
    std::vector<Value> onCompleteArgs;
    /// With no time and no delay, finish inside the call that starts the tween instead of in the next frame.
    bool instantIfZero = false;
};

/// Moves numbers to their end values over a time, as a member of the animation clock.
///
///     Tween::cancel(slide_);
///     slide_ = Tween::to(panel, 0.6, {{"y", 0}, {"alpha", 1}},
///                        {.transition = "easeOutBack", .onComplete = bind(&Shop::opened)});
///
/// Start values are read at the first step after the delay. At its end a tween leaves the clock and lets go
/// of its target and its callbacks; one whose step throws does the same, without completing.
class Tween : public Object, public Animatable {
public:
    /// A property and its end value. NaN is "not given": that property is left alone.
    struct Goal {
        Key property;
        double end;
    };

    /// Starts a tween of properties of `target`: an engine object's listed members, or a record's keys.
    static Ref<Tween> to(const Value& target, double seconds, std::initializer_list<Goal> goals,
                         TweenOptions options = {});
    /// Starts a tween of a bare number, which `step` is given. Like any lambda that may outlive `this`,
    /// `step` must hold a Ref to what it uses.
    static Ref<Tween> number(double from, double end, double seconds, std::function<void(double)> step,
                             TweenOptions options = {});

    /// Stops the tween in `holder`, if there is one, and empties the holder.
    static void cancel(Ref<Tween>& holder);
    /// Stops every tween of `target`, also those that a pause has taken off the clock.
    static void stopAllOf(const Value& target);

    /// A tween that is not started and animates nothing yet. The target may be absent.
    Tween(Value target, double seconds, TweenOptions options = {});

    /// Throws if the target is an engine object without that member. A second call for the same property
    /// replaces its end value.
    void animate(Key property, double end);
    /// Animates whatever the two functions reach.
    void animate(std::function<double()> get, std::function<void(double)> set, double end);
    void moveTo(double x, double y);
    void scaleTo(double scale);
    void fadeTo(double alpha);

    /// Joins the animation clock.
    void start();
    /// Ends the tween where it is, for good and with no callback. Unlike merely leaving the clock, this also
    /// holds when a pause that took the tween off the clock puts it back.
    void stop();
    void dispose() override;
    void advanceTime(double time) override;

    const Value& target() const { return target_; }
    double totalTime() const { return totalTime_; }
    /// Seconds run since the delay ended.
    double currentTime() const;
    /// The share of the way, after easing.
    double progress() const { return progress_; }
    bool isComplete() const { return state_ == State::Complete; }
    /// Complete or stopped.
    bool isOver() const { return state_ == State::Complete || state_ == State::Stopped; }

    double delay() const { return delay_; }
    void setDelay(double seconds);
    const std::string& transition() const { return transitionName_; }
    void setTransition(std::string_view name);

    Function onUpdate;
    std::vector<Value> onUpdateArgs;
    Function onComplete;
    std::vector<Value> onCompleteArgs;

protected:
    ~Tween() override;

private:
    enum class State { Live, Complete, Stopped };

    struct Track;

    void step();
    void complete();
    void end(State state);

    Value target_;
    std::vector<Ref<Track>> tracks_;
    double totalTime_;
    double delay_ = 0;
    double elapsed_ = 0;
    double progress_ = 0;
    std::string transitionName_;
    Transition ease_ = nullptr;
    bool instantIfZero_;
    State state_ = State::Live;
};

}  // namespace quorin
