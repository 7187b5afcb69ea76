#pragma once

#include "movie/IDisplay.h"
#include "platform/display/Sprite.h"
#include "platform/picture/RasterFilter.h"

namespace quorin {

/// The game's text display: a text rasterised into one texture.
class ZTextField : public Sprite, public IDisplay {
public:
    void construct(const Value& text, double fontSize, double color = kNaN, double w = kNaN,
                   bool bold = false, std::string_view fontName = {}, RasterFilters filters = {},
                   double lend = kNaN, double h = kNaN, bool isPixelSize = true, const Value& textObj = {});
    const std::string& text() const;
    void setText(const Value& text);

    int img_depth() const override { return depth; }
    void setImg_depth(int layer) override { depth = layer; }

    int depth = kNoDepth;
    Value op;
};

}  // namespace quorin
