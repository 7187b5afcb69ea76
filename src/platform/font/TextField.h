#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/font/TextBlock.h"

namespace quorin {

class Texture;

/// A text in a box as a display, for the game's tree and the native stage alike: labels, status lines, logs.
///
/// It is rasterised when it is next drawn after a change, at the density of the pixels that it lands on.
/// Its text cannot be selected; the mouse wheel scrolls one that overflows.
class TextField : public DisplayObject {
public:
    /// An empty box of 100 by 100.
    TextField();
    /// A label that is sized to its text.
    TextField(std::string_view text, TextFormat format);
    void dispose() override;

    /// The whole of the text engine: lines, character bounds, scrolling. Its common members follow.
    TextBlock& block() { return block_; }
    const TextBlock& block() const { return block_; }

    virtual std::string text() const { return block_.text(); }
    virtual void setText(std::string_view text) { block_.setText(text); }
    virtual void setHtmlText(std::string_view markup) { block_.setHtmlText(markup); }

    const TextFormat& defaultTextFormat() const { return block_.defaultTextFormat(); }
    void setDefaultTextFormat(TextFormat format) { block_.setDefaultTextFormat(std::move(format)); }
    uint32_t textColor() const { return defaultTextFormat().color; }
    void setTextColor(uint32_t color) { block_.setTextColor(color); }
    const RasterFilters& filters() const { return block_.filters(); }
    void setFilters(RasterFilters filters) { block_.setFilters(std::move(filters)); }

    bool wordWrap() const { return block_.wordWrap(); }
    void setWordWrap(bool wordWrap) { block_.setWordWrap(wordWrap); }
    bool autoSize() const { return block_.autoSize(); }
    void setAutoSize(bool autoSize) { block_.setAutoSize(autoSize); }
    double textWidth() const { return block_.textWidth(); }
    double textHeight() const { return block_.textHeight(); }

    /// These size the box, and leave the scale and the characters as they are.
    void setWidth(double width) override;
    void setHeight(double height) override;

    Rect boundsUnder(const Matrix& matrix) const override { return matrix.transformRect(box()); }
    void render(Painter& painter) override;

    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;
    bool border = false;
    uint32_t borderColor = 0;

protected:
    Rect box() const { return {0, 0, block_.width(), block_.height()}; }
    /// Fills the part of `area` that lies in the box.
    void fill(Painter& painter, const Rect& area, uint32_t color) const;
    /// Draws what lies between the background and the border.
    virtual void renderText(Painter& painter);

private:
    void rasterize(double density);
    void dropTexture();
    void wheelHandle(int notches);

    TextBlock block_;
    Ref<Texture> texture_;
    /// Where the texture goes, and what it was made from.
    Rect textureArea_;
    uint64_t textureRevision_ = 0;
    double textureDensity_ = 0;
    double lastDensity_ = 0;
};

}  // namespace quorin
