/*
 * Holds a styled text and its box, and answers measures and paints from a layout that is built on
 * demand and cached. Changes to what the layout is built from go through `layoutChanged`, which
 * drops the cache and raises the revision. Height, scrolling and filters leave the lines as they
 * are and raise the revision alone. The layout places things from the text's top left;
 * `textOrigin` turns that into box coordinates by adding the gutter and taking off the scroll, and
 * painting multiplies by the scale last.
 */
#include "platform/font/TextBlock.h"

#include "platform/picture/Picture.h"
#include "runtime/Strings.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// Rounds up to whole pixels, with at least 1 so that an empty box still gets a picture. The upper
// bound lies one past the longest side, so a length that is too large does not pass for one that
// fits.
int pixelsFor(double length) {
    return toInt(std::clamp(std::ceil(length), 1.0, Picture::kMaxSide + 1.0));
}

}  // namespace

// `text_` is declared before `defaultFormat_`, so it copies the format before that is moved from.
// With a NaN width, `setWidth` does nothing and the text does not wrap.
TextBlock::TextBlock(std::string_view text, TextFormat format, double wrapWidth)
    : text_(text, format), defaultFormat_(std::move(format)), wordWrap_(!isNaN(wrapWidth)), autoSize_(true) {
    setWidth(wrapWidth);
}

std::string TextBlock::text() const {
    return text::fromUtf16(text_.units());
}

void TextBlock::setText(std::string_view text) {
    text_ = StyledText(text, defaultFormat_);
    layoutChanged();
}

void TextBlock::setHtmlText(std::string_view markup) {
    text_ = StyledText::fromMarkup(markup, defaultFormat_);
    layoutChanged();
}

void TextBlock::replaceText(int begin, int end, std::string_view text) {
    text_.replace(begin, end, text, defaultFormat_);
    layoutChanged();
}

void TextBlock::setDefaultTextFormat(TextFormat format) {
    defaultFormat_ = std::move(format);
    layoutChanged();
}

// `std::exchange` stores the new format and hands back the old one, whose color is then written
// over the new. It runs once for each stored format, not for each character.
void TextBlock::setTextFormatKeepingColors(const TextFormat& format) {
    const auto change = [format](TextFormat& used) { used.color = std::exchange(used, format).color; };
    text_.restyle(change);
    change(defaultFormat_);
    layoutChanged();
}

void TextBlock::setTextColor(uint32_t color) {
    text_.restyle([color](TextFormat& used) { used.color = color; });
    defaultFormat_.color = color;
    layoutChanged();
}

void TextBlock::setFilters(RasterFilters filters) {
    // The loops over `filters_` call through each entry unchecked, so null ones must not get in.
    std::erase(filters, nullptr);
    filters_ = std::move(filters);
    ++revision_;
}

double TextBlock::width() const {
    return autoSize_ && !wordWrap_ ? textWidth() + 2 * kGutter : width_;
}

// For a single line with bottom 14 and leading -4, `textHeight` is 10, so the line's bottom wins
// and the box is 14 + 4 = 18 high.
double TextBlock::height() const {
    if (!autoSize_) return height_;
    // A negative leading must not cut into the glyphs.
    return std::max(textHeight(), layout().lines().back().bottom()) + 2 * kGutter;
}

// While the box is auto-sized without wrapping, this width is stored but `width()` does not report
// it, and turning auto-size off overwrites it.
void TextBlock::setWidth(double width) {
    if (!std::isfinite(width) || width == width_) return;
    width_ = std::max(width, 0.0);
    layoutChanged();
}

void TextBlock::setHeight(double height) {
    if (!std::isfinite(height) || height == height_) return;
    height_ = std::max(height, 0.0);
    ++revision_;
}

void TextBlock::setWordWrap(bool wordWrap) {
    if (std::exchange(wordWrap_, wordWrap) != wordWrap) layoutChanged();
}

void TextBlock::setAutoSize(bool autoSize) {
    if (autoSize == autoSize_) return;
    // `width()` and `height()` must still see auto-size on to give the fitted size, so the flag is
    // changed last.
    if (autoSize_) {
        // The box already has this size, so the layout stands.
        width_ = width();
        height_ = height();
    } else {
        layoutChanged();
    }
    autoSize_ = autoSize;
}

// Relies on the layout having at least one line, even for an empty text.
double TextBlock::textHeight() const {
    const TextLine& last = layout().lines().back();
    return last.bottom() + (numLines() == 1 ? last.leading : 0);
}

// The reference points into the cached layout, so it holds only until the next change that drops
// it.
const TextLine& TextBlock::line(int index) const {
    if (index < 0 || index >= numLines()) fail("a text of {} lines has no line {}", numLines(), index);
    return layout().lines()[index];
}

std::string TextBlock::lineText(int index) const {
    const TextLine& wanted = line(index);
    return text::fromUtf16(
        std::u16string_view(text_.units()).substr(wanted.begin, wanted.end - wanted.begin));
}

Rect TextBlock::charBounds(int index) const {
    const Point origin = textOrigin();
    return layout().charBounds(index).moved(origin.x, origin.y);
}

int TextBlock::caretIndexAt(Point point) const {
    return layout().caretIndexAt(point - textOrigin());
}

// Clamps to the present maximum. `scrollLine()` clamps again when read, because the text may
// shrink or the box grow afterwards.
void TextBlock::setScrollLine(int line) {
    scrollLine_ = std::clamp(line, 0, maxScrollLine());
    ++revision_;
}

// Walks up from the last line while the lines from there to the end still fit. With ten lines of
// 14 and a height of 44, 42 are available, so the last three fit and the result is 7. A last line
// taller than the box is still reachable.
int TextBlock::maxScrollLine() const {
    if (autoSize_) return 0;
    const auto& lines = layout().lines();
    int first = numLines() - 1;
    while (first > 0 && lines.back().bottom() - lines[first - 1].top <= height_ - kGutter) --first;
    return first;
}

void TextBlock::setScrollX(double x) {
    if (std::isfinite(x) && std::exchange(scrollX_, x) != x) ++revision_;
}

Ref<Picture> TextBlock::rasterize(double scale) const {
    const auto picture = make<Picture>(pixelsFor(width() * scale), pixelsFor(height() * scale));
    layout().paint(*picture, textOrigin() * scale, scale, picture->rect());
    for (const auto& filter : filters_) filter->apply(*picture, scale);
    return picture;
}

void TextBlock::paint(Picture& picture, Point at, double scale) const {
    const Rect box{std::round(at.x), std::round(at.y), std::ceil(width() * scale),
                   std::ceil(height() * scale)};
    const Point origin = box.topLeft() + textOrigin() * scale;
    if (filters_.empty()) return layout().paint(picture, origin, scale, box);

    // The filters must see this text alone, not what the picture already holds.
    const Point reach{std::ceil(filterReach().x * scale), std::ceil(filterReach().y * scale)};
    // Only the part of the box that can affect the picture is drawn, plus room for the filters to
    // spill. With a reach of 4, a picture 100 wide and a box from 90 to 300, the part is 90 to 104
    // and the layer covers 86 to 108.
    const Rect area = box.intersection(picture.rect().inflated(reach.x, reach.y)).inflated(reach.x, reach.y);
    if (area.isEmpty()) return;
    const auto layer = make<Picture>(pixelsFor(area.width), pixelsFor(area.height));
    layout().paint(*layer, origin - area.topLeft(), scale, box.moved(-area.x, -area.y));
    for (const auto& filter : filters_) filter->apply(*layer, scale);
    picture.draw(*layer, Matrix::translation(area.x, area.y));
}

// Each filter works on the result of the one before, so their reaches add up: 3 and 2 make 5.
Point TextBlock::filterReach() const {
    Point reach;
    for (const auto& filter : filters_) reach += filter->reach();
    return reach;
}

const TextLayout& TextBlock::layout() const {
    if (!layout_) {
        // NaN stands for no width to fit. Otherwise both gutters come off, so a box of 100 leaves
        // 96 for the text.
        layout_.emplace(text_, defaultFormat_, autoSize_ && !wordWrap_ ? kNaN : width_ - 2 * kGutter,
                        wordWrap_);
    }
    return *layout_;
}

// Puts the top of the first shown line at the gutter: if that line starts at 28, the origin's y is
// 2 - 28 = -26.
Point TextBlock::textOrigin() const {
    return {kGutter - scrollX_, kGutter - line(scrollLine()).top};
}

// Must be called after a change to anything that `layout()` hands to `TextLayout`, or measures
// would go on describing the old text.
void TextBlock::layoutChanged() {
    layout_.reset();
    ++revision_;
}

}  // namespace quorin
