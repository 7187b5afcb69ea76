#pragma once

#include "platform/display/DisplayObject.h"

namespace quorin {

/// Gives every display a stand on the world's floor: actors are their own, any other display gets one
/// adapter, kept until the world that was live when the cache began is disposed.
class DisplayToWorldFloor {
public:
    /// `d` itself when it is null or an actor, or when no world is live.
    static Ref<DisplayObject> to(const Ref<DisplayObject>& d);
    static void dispose();
};

}  // namespace quorin
