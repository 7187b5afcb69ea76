#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// The speech bubble of a house, beside the NPC who speaks.
class ZHomeTalk : public Object {
public:
    static Ref<ZHomeTalk> instance;
    static Ref<ZHomeTalk> getInstance();

    /// `isShowMovie` pops the bubble up; `skewPoint` {x, y} shifts it, in screen pixels.
    void show(const Ref<DisplayObject>& d, const MaybeText& name, std::string_view text,
              bool isShowMovie = true, const Value& skewPoint = {});
    /// Shrinks and fades the bubble out, then disposes it or shows the next one; nothing when none shows.
    void close();
};

}  // namespace quorin
