#pragma once

#include "platform/font/TextLayout.h"
#include "platform/picture/RasterFilter.h"

#include <optional>

namespace quorin {

/// The text engine: a text in a box, which can be measured line by line and rasterised.
///
/// It is a plain value and needs no GPU. The layout is worked out when something asks for it, so setters
/// may come in any order. Positions in the text count UTF-16 units; lines count from 0.
class TextBlock {
public:
    /// The empty border between the box and the text, on every side.
    static constexpr double kGutter = 2;

    TextBlock() = default;
    /// An auto-sized text; it wraps when it is given a width.
    TextBlock(std::string_view text, TextFormat format, double wrapWidth = kNaN);

    // The text.

    /// Without markup. Line ends read as "\n".
    std::string text() const;
    int length() const { return text_.length(); }
    void setText(std::string_view text);
    /// See `StyledText::fromMarkup`.
    void setHtmlText(std::string_view markup);
    void appendText(std::string_view text) { replaceText(length(), length(), text); }
    /// The other characters keep their formats; the new ones take the default format.
    void replaceText(int begin, int end, std::string_view text);

    // Formats.

    /// For text that is set from now on.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(TextFormat format);
    /// These two change the text that is there, and the default format with it.
    void setTextFormatKeepingColors(const TextFormat& format);
    void setTextColor(uint32_t color);

    /// Worked into the rasterised text, in order.
    const RasterFilters& filters() const { return filters_; }
    void setFilters(RasterFilters filters);

    // The box, gutter included: 100 by 100 at first.

    double width() const;
    double height() const;
    /// NaN changes nothing.
    void setWidth(double width);
    void setHeight(double height);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);
    /// While on, the height follows the text, and so does the width unless the text wraps.
    /// Turning it off keeps the size that the box then has.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    // Measures.

    double textWidth() const { return layout().width(); }
    /// The lines and the leading between them. A single line counts its leading too.
    double textHeight() const;
    int numLines() const { return static_cast<int>(layout().lines().size()); }
    /// Placed from the text's top left, inside the gutter. Throws when there is no such line.
    const TextLine& line(int index) const;
    /// With the break or spaces that end it, so that the lines together are the text.
    std::string lineText(int index) const;
    /// The cell of a character, in the box as it is scrolled.
    Rect charBounds(int index) const;
    /// The place between two characters that is nearest to a point of the box.
    int caretIndexAt(Point point) const;

    // Scrolling, for a text that is larger than its box.

    /// The first line shown, held to `maxScrollLine`, which shows the last line at the bottom.
    int scrollLine() const { return std::min(scrollLine_, maxScrollLine()); }
    void setScrollLine(int line);
    int maxScrollLine() const;
    double scrollX() const { return scrollX_; }
    void setScrollX(double x);

    // Pictures.

    /// A transparent picture of the box with the text in it, `scale` pixels to a unit.
    Ref<Picture> rasterize(double scale = 1) const;
    /// Paints the text over a picture, with the box's corner at the pixel `at`. The text is cut off at the
    /// box, but its filters spill over, as far as `filterReach`.
    void paint(Picture& picture, Point at = {}, double scale = 1) const;
    Point filterReach() const;

    /// Changes whenever the look may have, short of a change inside a filter.
    uint64_t revision() const { return revision_; }

private:
    const TextLayout& layout() const;
    Point textOrigin() const;
    void layoutChanged();

    StyledText text_;
    TextFormat defaultFormat_;
    RasterFilters filters_;
    double width_ = 100;
    double height_ = 100;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    int scrollLine_ = 0;
    double scrollX_ = 0;
    uint64_t revision_ = 0;
    mutable std::optional<TextLayout> layout_;
};

}  // namespace quorin
