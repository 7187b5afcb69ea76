#pragma once

#include <vector>

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Shatters a display, and others with it, into pieces that fly, bounce and fade.
class ApartLogic : public Object {
public:
    void construct(const Ref<DisplayObject>& d, double xp, double yp, double floorY = 0,
                   const std::vector<Ref<DisplayObject>>& arr = {}, int apartType = 0);
    void start();
};

}  // namespace quorin
