#pragma once

#include "movie/clip/ZClip.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class FrameStep;
class Tween;

/// The icon of an opened prop: it rises out of the prop, turns into a glow that steers in a curve to the
/// player, and on arrival tells what was gained in a tip.
class ZPropIco : public ZClip {
public:
    static constexpr std::string_view kGlowLibrary = "effect";
    static constexpr std::string_view kGlowClip = "道具光";

    /// The item's clip library, its default clip unless named.
    void construct(const Value& libObj, std::string_view mcName = {});
    void dispose() override;

    bool isArrived() const { return isArrived_; }
    /// Radians; NaN until the flight starts.
    double heading() const { return heading_; }

    /// The display that it flies to; the player's actor when this is no actor.
    Ref<DisplayObject> openD;
    /// NaN: no tint of the glow.
    double pcolor = kNaN;
    /// Ms on the game clock before it rises.
    double delayNum = 0;
    // `obj` of the clip: a drop record whose `mo` is the item's row, or the row itself.

private:
    void addedToStage(const Event& event);
    void start();
    void fly();
    void flightStep(double time);
    void steer(Point aim, double now);
    void arrive(Point aim);
    void showGainTip() const;
    Ref<DisplayObject> target() const;

    static inline double topSpeed_ = kNaN;
    static inline double speedStep_ = kNaN;

    Ref<FrameStep> step_;
    Ref<ZClip> glow_;
    Ref<Tween> tween_;
    ZSetTimeout::Id startTimer_ = 0;
    double heading_ = kNaN;
    double speed_ = 0;
    double flightStart_ = kNaN;
    double turn_ = 0.01;
    double lastDoubling_ = kNaN;
    bool isStarted_ = false;
    bool isArrived_ = false;
};

}  // namespace quorin
