#pragma once

#include <optional>

#include "platform/display/Sprite.h"

namespace quorin {

class Quad;

/// The engine's plain container, which can cut what it shows to a rectangle.
class ZSprite : public Sprite {
public:
    /// In its own coordinates. Setting one replaces any other mask.
    const std::optional<Rect>& clipRect() const { return maskR_; }
    void setClipRect(const std::optional<Rect>& rect);

    /// Declares the content still. Nothing is cached for that, but a clip stops.
    virtual void flatten() {}
    void unflatten() {}

    void dispose() override;

private:
    void dropClipQuad();

    std::optional<Rect> maskR_;
    Ref<Quad> maskQ_;
};

}  // namespace quorin
