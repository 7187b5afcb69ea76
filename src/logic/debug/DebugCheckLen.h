#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

/// A developer's distance circle (ceju gongju, "measuring tool") laid over the world map; its width is the
/// circle's radius in pixels.
class DebugCheckLen : public Sprite {
public:
    void construct();
    double width() const override;
    void setWidth(double radius) override;
};

}  // namespace quorin
