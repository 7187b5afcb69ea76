#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {

class ZGameSprite;

/// Wears down, breaks and refills an actor's super armour ("bati"). The numbers live on the actor; this
/// holds the rules that change them. A break costs a share of the maximum for good, so that armour broken
/// again and again is gone in the end.
class BatiLogic : public Object, public Animatable {
public:
    /// Every refill step counts as this many ms, however long the frame was. Designer refill times assume it.
    static constexpr double kFrameStepMs = 22;
    /// How long a break keeps the armour down, and the default time for a refill from nothing.
    static constexpr double kBrokenMs = 5000;
    static constexpr double kDefaultRefillMs = 5000;

    void construct(const Ref<ZGameSprite>& actor);
    /// Adds armour, or takes it away.
    void modifyNum(double num);
    /// Starts the refill. A delayed start acts only on broken armour.
    void startRecover(bool isDelay = false);
    /// Stops the refill, and holds it for `time` ms of game clock.
    void stop(double time = 0);
    void advanceTime(double time) override;
    /// The armour is broken.
    bool force() const { return force_; }
    void setForce(bool isBroken);
    /// Broken so often that it can never come back.
    bool isLocked() const;
    /// The time, in ms, for a refill from nothing to the ceiling.
    double batiRtime() const { return batiRtime_; }
    void dispose() override;

private:
    void breakArmour();
    /// How loud the break is, and whether the whole screen feels it.
    struct Weight {
        double loudness = 1;
        bool isImportant = false;
    };
    Weight weightOfBreak() const;
    void shakeForBreak();

    Ref<ZGameSprite> actor_;
    double batiRtime_ = kDefaultRefillMs;
    bool force_ = false;
    /// Game clock: the refill waits until then.
    double startTime_ = kNaN;
    /// Wall clock.
    double lastBreakTime_ = kNaN;
    ZSetTimeout::Id restartId_ = 0;
};

}  // namespace quorin
