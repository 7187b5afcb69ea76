#pragma once

#include "platform/display/DisplayObject.h"

namespace quorin {

/// A circular wipe: a display of which only a sector shows.
class IQuadSection {
public:
    /// Null when the display is of another kind.
    static IQuadSection* of(const Ref<DisplayObject>& display) {
        return dynamic_cast<IQuadSection*>(display.get());
    }

    /// The share that shows, from 0 to 1.
    virtual double ratio() const = 0;
    virtual void setRatio(double ratio) = 0;

protected:
    ~IQuadSection() = default;
};

}  // namespace quorin
