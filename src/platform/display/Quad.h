#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/gpu/Texture.h"

namespace quorin {

/// A rectangle of one colour, or of a texture tinted by that colour. Its top-left corner is its origin.
class Quad : public DisplayObject {
public:
    void construct(double width, double height, uint32_t color = 0xFFFFFF);

    uint32_t color() const override { return color_; }
    void setColor(uint32_t color) override { color_ = color & 0xFFFFFF; }

    const Ref<Texture>& texture() const { return texture_; }
    /// The new texture is stretched over the present rectangle until `readjustSize` is called.
    virtual void setTexture(const Ref<Texture>& texture) { texture_ = texture; }
    /// False shows the texture's pixels as squares, so that tiles meet without seams.
    bool smoothing = true;

    /// Gives the rectangle the size of the texture, if there is one. The scale stays.
    void readjustSize();
    /// Gives the rectangle this size before scaling, where `setWidth` and `setHeight` would scale it.
    void readjustSize(double width, double height) { size_ = {width, height}; }
    /// The part of the rectangle that has pixels: all of it, unless the texture's margins were trimmed.
    Rect paintedRect() const;

    Rect boundsUnder(const Matrix& matrix) const override { return matrix.transformRect(rect()); }
    void render(Painter& painter) override;

protected:
    Rect rect() const { return {0, 0, size_.x, size_.y}; }

private:
    Ref<Texture> texture_;
    Point size_;
    uint32_t color_ = 0xFFFFFF;
};

}  // namespace quorin
