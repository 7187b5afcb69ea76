#pragma once

#include "platform/geometry/Matrix.h"
#include "platform/gpu/RootTexture.h"

namespace quorin {

class DisplayObject;

/// A texture to draw displays into. What is drawn stays until `clear`, or until the context is lost.
class RenderTexture : public RootTexture {
public:
    /// A transparent texture, sized in points. A scale that is not positive stands for the screen's.
    void construct(double width, double height, double scale = -1);

    /// Draws a display and all inside it, even one that is hidden or off the stage, with its own alpha,
    /// blend mode, mask and filter. `matrix` takes the place of the display's own transformation.
    virtual void draw(const Ref<DisplayObject>& object, const std::optional<Matrix>& matrix = {},
                      double alpha = 1);

    /// The pixels to a point of the screen, which the screen reports when it changes.
    static void setScreenScale(double scale);
};

}  // namespace quorin
