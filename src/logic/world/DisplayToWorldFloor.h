#pragma once

#include "platform/display/DisplayObject.h"

namespace quorin {

class ZClip;

/// Gives every display a stand on the world's floor: actors are their own, any other display gets one
/// adapter, kept until the world that was live when the cache began is disposed.
class DisplayToWorldFloor {
public:
    /// `d` itself when it is null or an actor, or when no world is live.
    static Ref<DisplayObject> to(const Ref<DisplayObject>& d);
    static void dispose();

    /// The mission shown where `d` stands, on the actor itself or on the adapter of any other display.
    static Value missionObj(const Ref<DisplayObject>& d);
    /// Shows that mission where `d` stands; a record with a name puts up a mark.
    static void setMissionObj(const Ref<DisplayObject>& d, const Value& record);
    /// The mark over the mission shown where `d` stands, while there is one.
    static Ref<ZClip> followTipD(const Ref<DisplayObject>& d);
};

}  // namespace quorin
