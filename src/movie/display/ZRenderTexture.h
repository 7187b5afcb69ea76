#pragma once

#include "platform/gpu/RenderTexture.h"

namespace quorin {

/// A render texture that lasts no longer than the scene, or the graphics context.
class ZRenderTexture : public RenderTexture {
public:
    void construct(double width, double height);
};

}  // namespace quorin
