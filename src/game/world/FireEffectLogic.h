#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Event;
class ZClip;
class ZGameSprite;

/// A trail of flames that an actor leaves at its feet while it is on: each flame starts the next one when
/// it reaches its third frame, and goes at its end.
class FireEffectLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor, double timeScale = 1);
    void start();
    void stop();
    double timeScale() const { return timeScale_; }
    /// Of the newest flame and of those to come.
    void setTimeScale(double scale);
    void dispose() override;

    bool isStart = false;
    /// Wall clock of the last accepted start or of the last stop.
    double stopTime = 0;
    Ref<ZClip> currFire;
    Value effectLib;

private:
    void makeFire();
    void frameHandle(const Event& event);
    void completeHandle(const Event& event);

    /// Not counted: the actor owns this object.
    ZGameSprite* zgs_ = nullptr;
    double timeScale_ = 1;
};

}  // namespace quorin
