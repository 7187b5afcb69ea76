#pragma once

#include "platform/display/DisplayObject.h"

namespace quorin {

class ZWorld;

/// A display that stands on the world's floor. Speech bubbles and map icons follow actors and other such
/// displays alike; place, size and events they take from the `DisplayObject` that it also is.
class InterfaceWorldFloorDisplay {
public:
    /// Null for a display of another kind.
    static InterfaceWorldFloorDisplay* of(const Ref<DisplayObject>& display) {
        return dynamic_cast<InterfaceWorldFloorDisplay*>(display.get());
    }

    /// The height above the floor; negative is up.
    virtual double jumpY() const = 0;
    virtual Ref<ZWorld> world() const = 0;
    /// 1 faces right, -1 left.
    virtual int gameDirection() const = 0;

protected:
    ~InterfaceWorldFloorDisplay() = default;
};

}  // namespace quorin
