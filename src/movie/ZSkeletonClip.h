#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// A skeletal animation out of a clip library.
class ZSkeletonClip : public Sprite {
public:
    void construct(const Value& libObj, std::string_view mcName);
};

}  // namespace quorin
