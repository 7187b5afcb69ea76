#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// An icon to be tapped, such as the one over a person who wants to talk. Its bounds take in its first area,
/// so that it is easier to hit than its picture.
class IcoZClip : public ZClip {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, const ClipOptions& options = {});

    /// The size of the picture as it was made.
    double srcWidth = 0;
    double srcHeight = 0;
};

}  // namespace quorin
