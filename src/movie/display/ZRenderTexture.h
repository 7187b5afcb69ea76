#pragma once

#include "platform/gpu/RenderTexture.h"

namespace quorin {

/// A render texture that lasts until the scene changes or the GPU context is lost. Its users test `isDispose`
/// and draw a new one.
class ZRenderTexture : public RenderTexture {
public:
    /// One that is not `persistent` keeps only what was drawn last. A `scale` of -1 is the screen's.
    void construct(double width, double height, bool persistent = true, double scale = -1);
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    void draw(const Ref<DisplayObject>& object, const std::optional<Matrix>& matrix = {},
              double alpha = 1) override;

private:
    bool persistent_ = true;
};

}  // namespace quorin
