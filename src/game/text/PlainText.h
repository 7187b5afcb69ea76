#pragma once

#include <string>
#include <string_view>

#include "platform/font/TextBlock.h"

namespace quorin {

/// Sets a text without rich markup for `ZTextField`. Of the text's own markup, only colours and line breaks
/// count. Lengths are pixels of the picture, and NaN means "not given".
struct PlainText {
    /// The text in its box, as a clip's text record describes that.
    Ref<Picture> drawInBox(std::string_view text) const;
    /// The text cropped to its ink; null when it has none. A single line is set so that its ink is as high as
    /// the format's size: that of a digit for a number, else that of a full Chinese character.
    Ref<Picture> drawFitted(std::string_view text) const;

    TextFormat format;
    RasterFilters filters;
    std::string prefix;
    /// The box; the text wraps at its width.
    double w = kNaN;
    double h = kNaN;
    /// The box follows the text.
    bool autoSize = true;
    /// For a multi-line clip text: the box in which it is centred or right-aligned while it has just one
    /// line.
    struct AlignedBox {
        double h;
        bool autoSize;
    };
    std::optional<AlignedBox> alignedBox;
    bool isCutEmpty = false;

private:
    TextBlock layOut(std::string_view text, double size) const;
    void applyLineRule(TextBlock& block) const;
    Ref<Picture> rasterize(TextBlock block) const;
    double probeInkHeight(std::string_view text) const;
};

}  // namespace quorin
