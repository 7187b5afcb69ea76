#pragma once

#include "platform/display/DisplayObject.h"

namespace quorin {

class Texture;

/// A circular wipe: a display that shows only a sector of itself, as a cool-down or a reveal does. A layer
/// gets one by having "圆形遮罩" in its instance name.
class IQuadSection {
public:
    /// Null when the display is of another kind.
    static IQuadSection* of(const Ref<DisplayObject>& display) {
        return dynamic_cast<IQuadSection*>(display.get());
    }

    /// The share that shows, from 0 to 1.
    virtual double ratio() const = 0;
    virtual void setRatio(double ratio) = 0;
    virtual uint32_t color() const = 0;
    virtual void setColor(uint32_t color) = 0;
    /// Null where no single picture shows.
    virtual Ref<Texture> texture() const = 0;
    virtual void setTexture(const Ref<Texture>& texture) = 0;

    /// The options of the layer item that it shows.
    Value op;

protected:
    ~IQuadSection() = default;
};

}  // namespace quorin
