#pragma once

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

/// Bends the picture of the world around a point, in a wave that grows and relaxes.
class ZDisplacementMapEffect : public Object {
public:
    static Ref<ZDisplacementMapEffect> instance;
    static Ref<ZDisplacementMapEffect> getInstance();

    /// Starts a wave at a point of the world's `mosterSp`; without a point, refreshes the running one.
    void show(std::optional<Point> p = {}, double ts = 10, double time = 1, double size = 200);
};

}  // namespace quorin
