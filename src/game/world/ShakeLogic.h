#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZWorld;

/// Shakes the world: the ground and the backdrop jolt down and back a number of times while the lanes stay
/// put (type 0), or the whole content but its backdrops jolts (type 1). One game-clock timer drives a shake
/// whatever the number of requests; scenery clips tremble with it, scripts are told, and a cave sheds dust.
class ShakeLogic : public Object {
public:
    static constexpr int kMaxShakeNum = 20;

    void construct(const Ref<ZWorld>& world);
    void dispose() override;

    /// Adds `num` jolts; `sp` is the amplitude in the units of the scene layers (0: the default).
    void shake(double num, double timeScale, double sp = 0, int shakeType = 0);
    int getCurrShakeNum() const { return shakeNum; }
    double getCurrShakePowerNum() const;

    int shakeNum = 0;
    double s_p = 0;
    double d_s_p = 0;
    double defaultTime = 30;
    double playTime = 30;
    bool isStrong = false;
    int shakeType = 0;
    double currY = 0;

private:
    void pulse();
    void displace(double v);
    void trembleClips() const;
    void shedDust() const;

    Ref<ZWorld> world_;
    int pulseID_ = 0;
};

}  // namespace quorin
