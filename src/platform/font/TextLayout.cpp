#include "platform/font/TextLayout.h"

#include "platform/font/Fonts.h"
#include "platform/font/LineBreaking.h"
#include "platform/picture/Picture.h"
#include "platform/picture/Pixel.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

/// Keeps rounding from wrapping a text in a box that was measured from that very text.
constexpr double kSlack = 1e-6;
constexpr int kTabSpaces = 4;
// As shares of the size.
constexpr double kUnderlineDepth = 0.13;
constexpr double kUnderlineThickness = 0.06;
/// How far ink may stray from its cell.
constexpr double kOverhang = 1;

/// A length from a format; NaN is "none".
double lengthOf(double given) {
    constexpr double kLongest = 1e5;
    return std::clamp(givenOr(given, 0), -kLongest, kLongest);
}

Face::Style styleOf(const TextFormat& format) {
    return {std::clamp(givenOr(format.size, TextFormat().size), 1.0, Face::kMaxSize), format.bold,
            format.italic};
}

bool isInvisible(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF;
}

char32_t takeCodePoint(const std::u16string& units, int& index) {
    const char32_t unit = units[index++];
    if ((unit & 0xFC00) != 0xD800 || (units[index] & 0xFC00) != 0xDC00) return unit;
    return 0x10000 + ((unit & 0x3FF) << 10 | (units[index++] & 0x3FF));
}

/// Lays one colour on a picture, inside a rectangle of whole pixels.
class Pen {
public:
    Pen(Picture& picture, const Rect& clip) : picture_(picture), clip_(clip.intersection(picture.rect())) {}

    const Rect& clip() const { return clip_; }

    void stamp(const Glyph& glyph, int x, int y, uint32_t color) {
        const Rect place{double(x + glyph.left), double(y + glyph.top), double(glyph.width),
                         double(glyph.height)};
        const Rect seen = place.intersection(clip_);
        const int width = toInt(seen.width);
        for (int row = toInt(seen.y); row < seen.bottom(); ++row) {
            const uint8_t* const from =
                glyph.coverage.data() + toInt((row - place.y) * glyph.width + seen.x - place.x);
            uint32_t* const to = picture_.row(row) + toInt(seen.x);
            for (int i = 0; i < width; ++i) {
                if (from[i]) to[i] = pixel::over(pixel::faded(color | pixel::kOpaque, from[i]), to[i]);
            }
        }
    }

    void rule(double left, double right, double top, double thickness, uint32_t color) {
        const Rect bar{std::round(left), std::round(top), std::round(right) - std::round(left),
                       std::max(1.0, std::round(thickness))};
        picture_.fillRect(bar.intersection(clip_), color | pixel::kOpaque);
    }

private:
    Picture& picture_;
    Rect clip_;
};

}  // namespace

TextLayout::TextLayout(const StyledText& text, const TextFormat& blank, double width, bool wraps) {
    measure(text, blank);

    struct Setting {
        TextAlign align;
        double taken;
    };
    std::vector<Setting> settings;
    for (size_t first = 0; first < cells_.size();) {
        const TextFormat& format =
            text.length() == 0 ? blank : text.formatAt(std::min(cells_[first].index, text.length() - 1));
        const bool startsParagraph = first == 0 || cells_[first - 1].code == '\n';
        const double inset = lengthOf(format.leftMargin) + (startsParagraph ? lengthOf(format.indent) : 0);
        const double margins = inset + lengthOf(format.rightMargin);
        const size_t last = endOfLine(first, wraps ? width - margins : kInfinity);

        addLine(first, last, format, inset);
        settings.push_back({format.align, margins + lines_.back().width});
        width_ = std::max(width_, settings.back().taken);
        first = last;
    }

    for (size_t i = 0; i < lines_.size(); ++i) {
        const double spare = std::max(0.0, givenOr(width, width_) - settings[i].taken);
        if (settings[i].align == TextAlign::Center) lines_[i].x += spare / 2;
        if (settings[i].align == TextAlign::Right) lines_[i].x += spare;
    }
}

void TextLayout::measure(const StyledText& text, const TextFormat& blank) {
    const TextFormat* format = nullptr;
    Cell model;
    const auto adopt = [&](const TextFormat& next) {
        if (std::exchange(format, &next) == &next) return;
        model = {.lineFace = &Fonts::find(next.font, next.bold, next.italic),
                 .style = styleOf(next),
                 .color = next.color,
                 .underline = next.underline};
    };

    cells_.reserve(text.length() + 1);
    for (int index = 0; index < text.length();) {
        adopt(text.formatAt(index));
        Cell& cell = cells_.emplace_back(model);
        cell.index = index;
        cell.code = takeCodePoint(text.units(), index);
        const char32_t shown = cell.code == '\t' ? U' ' : cell.code;
        if (isInvisible(shown)) continue;

        cell.face = &Fonts::findWith(shown, *cell.lineFace);
        const Face::Character character = cell.face->character(shown);
        cell.glyph = character.index;
        cell.advance = cell.face->advance(character, cell.style) * (cell.code == '\t' ? kTabSpaces : 1);
        if (!isCombining(shown)) cell.advance = std::max(0.0, cell.advance + lengthOf(format->letterSpacing));
    }
    if (!format) adopt(blank);
    cells_.emplace_back(model).index = text.length();
}

size_t TextLayout::endOfLine(size_t first, double room) const {
    double width = 0;
    for (size_t i = first; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        if (cell.code == '\n') return i + 1;
        width += cell.advance;
        if (i == first || cell.advance == 0 || isBreakingSpace(cell.code) || !(width > room + kSlack))
            continue;

        for (size_t end = i; end > first; --end) {
            if (canBreakBetween(cells_[end - 1].code, cells_[end].code)) return end;
        }
        return i;  // A word wider than the column is cut where it must be.
    }
    return cells_.size();
}

void TextLayout::addLine(size_t first, size_t last, const TextFormat& format, double inset) {
    const bool isFinal = last == cells_.size();
    const bool isWrapped = !isFinal && cells_[last - 1].code != '\n';
    TextLine line{.begin = cells_[first].index,
                  .end = cells_[isFinal ? last - 1 : last].index,
                  .x = inset,
                  .top = lines_.empty() ? 0 : lines_.back().bottom() + lines_.back().leading,
                  .leading = lengthOf(format.leading)};

    double x = 0;
    for (size_t i = first; i < last; ++i) {
        Cell& cell = cells_[i];
        cell.x = x;
        x += cell.advance;
        if (!isWrapped || !isBreakingSpace(cell.code)) line.width = x;
        // The break that ends a line gives it a height only when nothing else does.
        if (cell.code == '\n' && i > first) continue;
        line.ascent = std::max(line.ascent, cell.lineFace->ascent() * cell.style.size);
        line.descent = std::max(line.descent, cell.lineFace->descent() * cell.style.size);
    }
    lines_.push_back(line);
}

const TextLayout::Cell& TextLayout::cellAt(int index) const {
    return *(std::ranges::upper_bound(cells_, std::max(index, 0), {}, &Cell::index) - 1);
}

std::span<const TextLayout::Cell> TextLayout::cellsOf(const TextLine& line) const {
    return {&cellAt(line.begin), &cellAt(line.end)};
}

int TextLayout::lineIndexOf(int index) const {
    return static_cast<int>(std::ranges::upper_bound(lines_, std::max(index, 0), {}, &TextLine::begin) -
                            lines_.begin()) -
           1;
}

Rect TextLayout::charBounds(int index) const {
    const TextLine& line = lines_[lineIndexOf(index)];
    const Cell& cell = cellAt(index);
    return {line.x + cell.x, line.top, cell.advance, line.height()};
}

int TextLayout::caretIndexAt(Point point) const {
    const auto line = std::find_if(lines_.begin(), lines_.end() - 1,
                                   [&](const TextLine& l) { return point.y < l.bottom() + l.leading; });
    for (const Cell& cell : cellsOf(*line)) {
        if (isCombining(cell.code)) continue;
        if (cell.code == '\n' || point.x < line->x + cell.x + cell.advance / 2) return cell.index;
    }
    return line->end;
}

void TextLayout::paint(Picture& picture, Point origin, double scale, const Rect& clip) const {
    Pen pen(picture, clip);
    for (const TextLine& line : lines_) {
        const double overhang = line.height() * kOverhang;
        const Rect seen = pen.clip().moved(-origin.x, -origin.y).inflated(overhang * scale, overhang * scale);
        if (line.bottom() * scale < seen.top() || line.top * scale > seen.bottom()) continue;

        // Glyphs share one whole-pixel baseline, which keeps level strokes even along the line.
        const int baseline = toInt(std::round(origin.y + (line.top + line.ascent) * scale));
        for (const Cell& cell : cellsOf(line)) {
            const double x = (line.x + cell.x) * scale;
            if (!cell.face || x < seen.left() || x > seen.right()) continue;
            const Face::Style style{cell.style.size * scale, cell.style.bold, cell.style.italic};
            const double left = std::round((origin.x + x) * Face::kPhases) / Face::kPhases;
            const int phase = toInt((left - std::floor(left)) * Face::kPhases);
            pen.stamp(cell.face->glyph(cell.glyph, style, phase), toInt(std::floor(left)), baseline,
                      cell.color);
            if (cell.underline && cell.x < line.width) {
                pen.rule(origin.x + x, origin.x + (line.x + (cell.x + cell.advance)) * scale,
                         baseline + style.size * kUnderlineDepth, style.size * kUnderlineThickness,
                         cell.color);
            }
        }
    }
}

}  // namespace quorin
