#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// The clip on which screens are built: it fits itself to the stage, or to a box that it is given.
class ZUI : public ZClip {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, bool isInSkeleton = true,
                   double set_libScale = 1, bool set_blendMode = true, const Ref<ZClip>& parentZM = nullptr);
};

}  // namespace quorin
