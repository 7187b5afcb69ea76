#pragma once

#include <string>

#include "runtime/Object.h"

namespace quorin {

class Event;
class Tween;
class ZGameSprite;
class ZWorld;

/// A fighter's animated change of lane: it slides in depth between the two ground lines and the two depth
/// scales, cannot be hit meanwhile, and lands on the other lane.
class JumpLineLogic : public Object {
public:
    void construct(const Ref<ZGameSprite>& actor);
    /// Any type but 0 also plays a label of movement.
    void jump(int jumpType = 0);
    /// Stops the watch of a fall after the change.
    void dispose() override;

    /// The depth scale of the back lane, by default and in the present scene.
    static constexpr double srcJumpTargetScale = 0.85;
    static inline double jumpTargetScale = srcJumpTargetScale;

    double targetScale = 1;
    int toLine = 1;
    int jumpType = 0;
    double targetY = 0;
    /// Wall clock of the last accepted change; NaN before the first.
    double jumpLTime = kNaN;

private:
    // The steps of starting a change.
    void aim(const ZWorld& scene);
    void playMovement();
    void slide();
    void step(double progress);
    void end();
    void land();
    void closing();
    void watchFall();
    void checkFall();
    void touchFloorHandle(const Event& event);
    void stopWatch();

    /// Not counted: the actor owns this object.
    ZGameSprite* bp_ = nullptr;
    Ref<ZWorld> world_;
    Ref<Tween> tween_;
    bool srcIsHold_ = false;
    std::string srcLabel_;
    double fromY_ = 0;
    double fromScale_ = 1;
    int checkFallInterval_ = 0;
    double parentY_ = kNaN;
};

}  // namespace quorin
