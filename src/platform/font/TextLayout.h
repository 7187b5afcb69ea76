#pragma once

#include "platform/font/Face.h"
#include "platform/font/StyledText.h"
#include "platform/geometry/Matrix.h"

#include <span>
#include <vector>

namespace quorin {

class Picture;

/// One line of a laid-out text.
struct TextLine {
    /// Its units, with the line break or the spaces that end it.
    int begin = 0;
    int end = 0;
    double x = 0;
    double top = 0;
    /// Without the spaces that hang over a wrapped line's end.
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;

    double height() const { return ascent + descent; }
    double bottom() const { return top + height(); }
};

/// A text broken into lines, with a place for every character. The first line's top left is the origin.
class TextLayout {
public:
    /// Sets the text in a column of `width`, or of its own width when that is NaN. There is always a line,
    /// and every line takes at least one character, however narrow the column. `blank` is the format of a
    /// text without characters.
    TextLayout(const StyledText& text, const TextFormat& blank, double width, bool wraps);

    const std::vector<TextLine>& lines() const { return lines_; }
    /// The narrowest column that holds every line with its indent and margins.
    double width() const { return width_; }

    /// The line that holds the unit; the last one for the end of the text.
    int lineIndexOf(int index) const;
    /// The character's cell, as high as its line; it has no width for the end of the text.
    Rect charBounds(int index) const;
    /// The place between two characters that is nearest to the point.
    int caretIndexAt(Point point) const;

    /// Paints it enlarged by `scale`, its origin at `origin`, inside `clip`; the last two are in pixels.
    void paint(Picture& picture, Point origin, double scale, const Rect& clip) const;

private:
    /// One character, of one or two units.
    struct Cell {
        int index = 0;
        char32_t code = 0;
        double x = 0;
        double advance = 0;
        /// The face that the format asks for, which gives the line its height.
        Face* lineFace = nullptr;
        /// The face that has the character; null for one without ink.
        Face* face = nullptr;
        uint32_t glyph = 0;
        Face::Style style;
        uint32_t color = 0;
        bool underline = false;
    };

    void measure(const StyledText& text, const TextFormat& blank);
    size_t endOfLine(size_t first, double room) const;
    void addLine(size_t first, size_t last, const TextFormat& format, double inset);
    std::span<const Cell> cellsOf(const TextLine& line) const;
    const Cell& cellAt(int index) const;

    /// In the order of the text, and then one for its end.
    std::vector<Cell> cells_;
    std::vector<TextLine> lines_;
    double width_ = 0;
};

}  // namespace quorin
