#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

/// A clip that shows a book whose pages turn.
class ZBookClip : public ZClip {
public:
    void construct(const Value& libObj, std::string_view mcName = {}, const ClipOptions& options = {});
};

}  // namespace quorin
