#pragma once

#include "platform/skeleton/SkeletonDisplay.h"

namespace quorin {

/// A skeleton display that measures its pose only when asked, and remembers the result.
class ZSkeletonAnimation : public SkeletonDisplay {
public:
    /// Hits anywhere in the rectangle around the present pose, which it measures anew.
    Ref<DisplayObject> hitTest(Point local) override;

protected:
    /// False, leaving `box_` as it is, when no slot shows anything.
    bool measure() const;

    /// Around the pose as it was last measured, in its own space. A side that is NaN is yet to be measured.
    mutable Rect box_{kNaN, kNaN, kNaN, kNaN};
};

}  // namespace quorin
