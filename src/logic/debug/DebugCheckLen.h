#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Image;

/// A developer's distance circle (ceju gongju, "measuring tool") laid over the world map; its width is the
/// circle's radius in pixels.
class DebugCheckLen : public Sprite {
public:
    /// The radius of the circle as it is drawn.
    static constexpr double kDrawnRadius = 500;

    void construct();
    double width() const override;
    void setWidth(double radius) override;
    void dispose() override;

private:
    Ref<Image> circle_;
    double radius_ = kDrawnRadius;
};

}  // namespace quorin
