#pragma once

#include "runtime/Object.h"

namespace quorin {

class ZClip;

/// Shatters a clip into pieces that are thrown apart, land on a floor line and fade.
class ApartLogic : public Object {
public:
    /// `floorY` 0 is the actor's own ground, else the world's floor; the pieces fade by `modifyAL` a step.
    void construct(const Ref<ZClip>& zmc, double xp, double yp, double floorY = 0, int apartType = 0,
                   int alType = 0, double modifyAL = 0.05);
    void start();
};

}  // namespace quorin
