#pragma once

#include "platform/display/DisplayObject.h"

namespace quorin {

/// Keeps the camera on the hero, and on those whom he fights.
class MutilePersonCamera : public Object {
public:
    /// What the camera follows, or null.
    Ref<DisplayObject> followDisplay;
};

}  // namespace quorin
