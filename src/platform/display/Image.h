#pragma once

#include "platform/display/Quad.h"

namespace quorin {

/// A texture shown at its own size. Without a texture it shows nothing.
class Image : public Quad {
public:
    void construct(const Ref<Texture>& texture = nullptr);

    void render(Painter& painter) override;
};

}  // namespace quorin
