/*
 * Measures the rectangle around the skeleton's pose into `box_`, which hit tests refresh and
 * subclasses can reuse.
 */
#include "movie/ZSkeletonAnimation.h"

namespace quorin {

Ref<DisplayObject> ZSkeletonAnimation::hitTest(Point local) {
    return acceptsHitAt(local) && measure() && box_.contains(local) ? this : nullptr;
}

bool ZSkeletonAnimation::measure() const {
    const auto pose = skeleton().bounds();
    if (pose) box_ = *pose;
    return pose.has_value();
}

}  // namespace quorin
