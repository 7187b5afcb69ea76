#pragma once

#include "platform/time/AnimationClock.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;
class ZAI;
class ZGameSprite;

/// A small follower that keeps a fighter one body width behind a leader. The host does not wire it: partners
/// follow through their table AI.
class FollowAiLogic : public Object, public Animatable {
public:
    void construct(const Ref<ZAI>& ai);
    const Ref<ZGameSprite>& follow() const { return follow_; }
    void setFollow(const Ref<ZGameSprite>& leader);
    void advanceTime(double time) override;
    void dispose() override;

    Ref<ZAI> ai;
    Ref<BasicPerson> bp;
    int keyX = 0;
    double stopX = kNaN;

private:
    void disposeHandle(const Event& event);
    bool stopTest();

    Ref<ZGameSprite> follow_;
};

}  // namespace quorin
