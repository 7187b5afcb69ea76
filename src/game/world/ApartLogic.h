#pragma once

#include <vector>

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Shatters a display, and others with it, into pieces that fly, bounce and fade.
class ApartLogic : public Object {
public:
    /// `alType` 1 fades the pieces from the first frame, 0 once they touch the floor; `modifyAL` is the most
    /// opacity that a piece loses in a frame.
    void construct(const Ref<DisplayObject>& d, double xp, double yp, double floorY = 0,
                   const std::vector<Ref<DisplayObject>>& arr = {}, int apartType = 0, int alType = 0,
                   double modifyAL = 0.05);
    void start();
};

}  // namespace quorin
