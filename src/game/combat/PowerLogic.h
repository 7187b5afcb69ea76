#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Event.h"

namespace quorin {

class BasicPerson;
class ZGameSprite;

/// A fighter's power gauge: a fill from 0 to 1 that hits and damage taken raise, that skills with a power
/// cost spend, and that a charge skill fills while its key is held. A charge released on a full gauge fires
/// its powered form. The fighter announces every change with `EVENT_POWER_PROGRESS`.
class PowerLogic : public EventDispatcher, public Animatable {
public:
    void construct(const Ref<ZGameSprite>& actor);

    /// The cost is in per cent.
    bool checkPower(double power) const { return powerBL >= power / 100; }
    void modifyPower(double num);
    /// Begins a timed charge of a skill row that has a `time`.
    void start(const Value& row);
    /// Ends a charge without firing it.
    void stop();
    /// Fires the charge, if the gauge is full, and ends it. True when it fired.
    bool exec();
    void advanceTime(double time) override;
    void dispose() override;

    double powerBL = 0;
    /// 1 keeps the fill between charges and lets hits and damage raise it; 0 starts each charge empty and
    /// empties it when the charge fires.
    int powerType = 1;
    /// A charge is running.
    bool isPlay = false;

private:
    Ref<ZGameSprite> actor_;
    BasicPerson* fighter_ = nullptr;
    Value row_;
    /// The row's `time`: ms from empty to full.
    double chargeTime_ = kNaN;
    /// Server clock.
    double lastStep_ = kNaN;
    /// How long the gauge has been full in this charge.
    double fullTime_ = 0;
};

}  // namespace quorin
