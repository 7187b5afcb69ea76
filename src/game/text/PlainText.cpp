/*
 * Sets a text into a picture, either in its box or scaled so that the ink of a single line is as
 * high as the font size. Both ways go through `layOut`, which applies the format, the box and the
 * line rules, and then through `rasterize`, which adds room for italics and the filters.
 */
#include "game/text/PlainText.h"

#include "platform/picture/Picture.h"
#include "runtime/Strings.h"
#include "tooles/util/Pictures.h"

namespace quorin {
namespace {

/// The indent of a paragraph, in characters.
constexpr double kIndentSizes = 2;

/// A line break at the very end does not make a second line.
bool hasSeveralLines(const TextBlock& block) {
    return block.numLines() > 2 || (block.numLines() == 2 && !text::trim(block.lineText(1)).empty());
}

}  // namespace

Ref<Picture> PlainText::drawInBox(std::string_view text) const {
    return rasterize(layOut(text, format.size));
}

Ref<Picture> PlainText::drawFitted(std::string_view text) const {
    TextBlock block = layOut(text, format.size);
    if (block.numLines() == 1) {
        // The probe measures fixed glyphs instead of the text, so the size does not depend on
        // which characters the text holds.
        const double inkHeight = probeInkHeight(text);
        if (inkHeight == 0) return nullptr;
        // Makes up for what the ink falls short: at size 24 with an ink height of 18, the new size
        // is 32.
        block = layOut(text, format.size * format.size / inkHeight);
    }
    return Util::cutEmptyImage(rasterize(std::move(block)));
}

double PlainText::probeInkHeight(std::string_view text) const {
    return TextBlock(isNaN(toNumber(text)) ? "观亮" : "0", format).rasterize()->contentBounds().height;
}

TextBlock PlainText::layOut(std::string_view text, double size) const {
    TextFormat sized = format;
    sized.size = size;

    TextBlock block("", sized, w);
    block.setHtmlText(prefix + std::string(text));
    block.setTextFormatKeepingColors(sized);
    block.setAutoSize(autoSize);
    block.setHeight(h);
    applyLineRule(block);
    block.setAutoSize(false);
    return block;
}

void PlainText::applyLineRule(TextBlock& block) const {
    if (block.numLines() == 1) block.setWordWrap(false);
    if (format.align == TextAlign::Left) return;

    if (hasSeveralLines(block)) {
        // A caption that has grown into prose reads better as an indented paragraph.
        TextFormat prose = block.defaultTextFormat();
        prose.align = TextAlign::Left;
        // A size of 18 gives an indent of 36.
        prose.indent = kIndentSizes * prose.size;
        block.setTextFormatKeepingColors(prose);
    } else if (alignedBox) {
        block.setWordWrap(false);
        block.setAutoSize(alignedBox->autoSize);
        block.setWidth(w);
        block.setHeight(alignedBox->h);
    }
}

Ref<Picture> PlainText::rasterize(TextBlock block) const {
    // Taken before auto-sizing can change it and set again below, so the picture keeps the height
    // from `layOut`.
    const double height = block.height();
    if (isCutEmpty) block.setAutoSize(true);
    if (format.italic) {
        // Room for the slant of the last glyph.
        if (block.length() > 0 && !block.text().ends_with(' ')) block.appendText(" ");
        if (format.align != TextAlign::Center) block.setAutoSize(true);
    }
    block.setAutoSize(false);
    block.setHeight(height);
    block.setFilters(filters);
    return block.rasterize();
}

}  // namespace quorin
