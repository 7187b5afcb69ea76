/*
 * Draws one page of rich text as child displays, with text runs as textures and pictures as
 * `HtmlImg` objects. `show` cuts the text into pages, `showPage` picks one, and drawing goes
 * through `flushCurr`, which drops the old children and has a short-lived `Composer` build
 * `currHTML` anew. The composer walks the element tree and gathers pieces in `line_`; they join
 * the page only when the line ends, since alignment needs its full width and height. A restored
 * texture also leads to `flushCurr`.
 */
#include "game/text/HtmlPageGpu.h"

#include <algorithm>
#include <cmath>

#include "game/text/HtmlImg.h"
#include "game/text/HtmlPage.h"
#include "platform/display/Image.h"
#include "platform/gpu/RootTexture.h"
#include "platform/picture/Picture.h"
#include "tooles/util/Display.h"
#include "tooles/util/Pictures.h"

namespace quorin {
namespace {

/// Lines are only as tall as their ink, so they get this on top of the leading.
constexpr double kLineGap = 5;
/// The indent of a `text` paragraph, in characters.
constexpr double kIndentSizes = 2;

struct Paragraph {
    std::string align;
    std::string valign;
    double indent = kNaN;
};

// A colour that does not parse, or a size that comes out as 0, leaves the inherited value;
// "#ff0000" and "0xff0000" both read as ff0000.
void applyFont(TextFormat& format, const Xml& font) {
    const std::string color = font.attribute("color");
    const size_t prefix = color.starts_with('#') ? 1 : color.starts_with("0x") ? 2 : 0;
    format.color = RichMarkup::hexColor(color.substr(prefix)).value_or(format.color);
    if (const int size = toInt(font.number("size"))) format.size = size;
}

/// Cropped to its ink, except for a single line whose leading spaces are its indent. Null without ink.
Ref<Picture> rasterize(const TextBlock& block) {
    const std::string run = block.text();
    // Cropping would take leading spaces, half-width or full-width, away with the margin and lose
    // the indent.
    const bool isIndented = block.numLines() == 1 && (run.starts_with(' ') || run.starts_with("　"));
    return isIndented ? block.rasterize() : Util::cutEmptyImage(block.rasterize());
}

}  // namespace

/// Sets one page, line by line, into the renderer.
class HtmlPageGpu::Composer {
public:
    explicit Composer(HtmlPageGpu& page) : page_(page), style_(page.style_), base_(style_.format()) {
        base_.italic = page.italic;
    }

    void compose(std::string_view text) {
        addChildren(*RichMarkup::parse(text), base_, {});
        // The last line still waits in `line_` and joins the page here.
        endLine({});
    }

private:
    void addChildren(const Xml& parent, const TextFormat& format, const Paragraph& paragraph) {
        for (const auto& node : parent.children()) {
            const std::string tag = RichMarkup::tagOf(*node);
            if (node->isText()) {
                addRun(node->text(), format, paragraph);
            } else if (tag == "img") {
                addImage(*node, paragraph);
            } else if (tag == "br") {
                endParagraph(paragraph);
            } else if (tag == "p" || tag == "textformat" || tag == "text") {
                const Paragraph inner =
                    tag == "text" ? beginText(*node, paragraph) : beginParagraph(*node, paragraph);
                addChildren(*node, format, inner);
                // Closing a block ends a line even when it is empty, so a `br` right before the
                // end of a `p` adds a blank line.
                endParagraph(inner);
            } else {
                TextFormat inner = format;
                RichMarkup::applyEmphasis(inner, tag);
                if (tag == "font") applyFont(inner, *node);
                addChildren(*node, inner, paragraph);
            }
        }
    }

    Paragraph beginText(const Xml& element, Paragraph paragraph) {
        if (lineHasContent()) endLine(paragraph);
        // A missing `start` counts as a start. At a font size of 20 the indent is 40.
        isParagraphStart_ = element.attribute("start") != "false";
        paragraph.indent = kIndentSizes * style_.fontSize;
        return paragraph;
    }

    Paragraph beginParagraph(const Xml& element, Paragraph paragraph) {
        // The open line belongs to the outer block, so it ends with that alignment before the
        // element's own attributes are taken over.
        if (lineHasContent()) endParagraph(paragraph);
        if (auto align = element.attribute("align"); !align.empty()) paragraph.align = std::move(align);
        if (auto valign = element.attribute("valign"); !valign.empty()) paragraph.valign = std::move(valign);
        paragraph.indent = element.number("indent", paragraph.indent);
        return paragraph;
    }

    void endParagraph(const Paragraph& paragraph) {
        endLine(paragraph);
        isParagraphStart_ = true;
    }

    void addRun(std::string run, const TextFormat& format, const Paragraph& paragraph) {
        // Returns before the paragraph start is used up, so blanks do not take the indent.
        if (RichMarkup::isBlank(run)) return;
        if (std::exchange(isParagraphStart_, false) && !isNaN(paragraph.indent)) addIndent(paragraph.indent);

        while (!RichMarkup::isBlank(run)) {
            TextBlock block(run, format, style_.w - currX_);
            // What does not fit behind the cursor tries the next line, where `currX_` is 0, so
            // this cannot repeat without end.
            if (currX_ != 0 && RichMarkup::overflows(block)) {
                endLine(paragraph);
                continue;
            }
            const int lines = block.numLines();
            // Behind other content only the first line is kept, as the rest may use the full
            // width. At the start of a line all but the last are kept: of four lines, three become
            // one picture, and the fourth is set in the next round and leaves its line open.
            run = RichMarkup::holdBackAfter(block, currX_ != 0 ? 1 : std::max(lines - 1, 1));
            if (const auto picture = rasterize(block))
                put(upload(picture), lines == 1 ? base_.letterSpacing : 0);
            if (lines > 1) endLine(paragraph);
        }
    }

    // A transparent quad stands for the indent, because `endLine` places aligned pieces by their
    // widths. It bypasses `put`, so it adds nothing to `currH_`.
    void addIndent(double indent) {
        const auto spacer = make<Quad>(indent, 1);
        spacer->setAlpha(0);
        spacer->setX(currX_);
        line_.emplace_back(spacer);
        currX_ = indent;
        currW_ += indent + base_.letterSpacing;
    }

    void addImage(const Xml& element, const Paragraph& paragraph) {
        const auto image = make<HtmlImg>(element, style_.w, style_.h, style_.fontSize);
        if (currX_ != 0 && image->width() > style_.w - currX_) endLine(paragraph);
        put(image, base_.letterSpacing);
        // An empty picture across the page is the designers' gap between paragraphs.
        if (image->width() == style_.w && image->src.empty()) isParagraphStart_ = true;
    }

    Ref<Image> upload(const Ref<Picture>& picture) const {
        const auto texture = Texture::fromPicture(*picture);
        // The picture is disposed below, so a restored texture has no pixels to fall back on and
        // the whole page is drawn again. The weak reference keeps the texture from owning the page
        // that shows it.
        texture->root().setOnRestore([page = Weak(&page_)] {
            if (const auto alive = page.lock()) alive->flushCurr();
        });
        picture->dispose();
        return make<Image>(texture);
    }

    void put(const Ref<DisplayObject>& piece, double spacing) {
        piece->setX(currX_);
        line_.push_back(piece);
        currH_ = std::max(currH_, piece->height());
        currX_ += piece->width() + spacing;
        currW_ += piece->width() + spacing;
    }

    void endLine(const Paragraph& paragraph) {
        if (currH_ == 0) currH_ = style_.fontSize;

        // With a width of 300 and content of 100, a centred line begins at 100 and a right-aligned
        // one at 200. Left-aligned pieces keep the x from `put`.
        const TextAlign align = isNaN(style_.w) ? TextAlign::Left : textAlignNamed(paragraph.align);
        double x = align == TextAlign::Center ? std::floor((style_.w - currW_) / 2) : style_.w - currW_;
        for (const auto& piece : std::exchange(line_, {})) {
            if (align != TextAlign::Left) piece->setX(x);
            x += piece->width() + base_.letterSpacing;
            piece->setY(currY_ + dropOf(currH_ - piece->height(), paragraph.valign));
            page_.addChild(piece);
        }

        currY_ += currH_ + base_.leading + kLineGap;
        currX_ = currH_ = currW_ = 0;
    }

    /// How far below the top of its line a piece lies that leaves `spare` of the line's height.
    static double dropOf(double spare, std::string_view valign) {
        // Any other name, the empty one included, means the bottom: with 9 to spare, top gives 0,
        // middle 4 and the rest 9.
        return valign == "top" ? 0 : valign == "middle" ? std::floor(spare / 2) : spare;
    }

    bool lineHasContent() const { return currX_ != 0 || currH_ != 0; }

    HtmlPageGpu& page_;
    const PageStyle style_;
    TextFormat base_;
    std::vector<Ref<DisplayObject>> line_;
    /// The next run gets the paragraph's indent.
    bool isParagraphStart_ = true;
    /// The cursor, and the top, the height and the content's width of its line.
    double currX_ = 0;
    double currY_ = 0;
    double currH_ = 0;
    double currW_ = 0;
};

void HtmlPageGpu::dispose() {
    clear();
    Sprite::dispose();
}

const std::vector<std::string>& HtmlPageGpu::show(std::string_view text, const PageStyle& style,
                                                  const Ref<Sprite>& rootSp, bool isItalic) {
    // The composer reads both fields, so they are set before a page is drawn. Without a container
    // nothing is drawn here.
    style_ = style;
    italic = isItalic;
    setPaperArr(HtmlPage::getTextFieldPageArr(text, style));
    if (rootSp) {
        showPage(0);
        rootSp->addChild(this);
    }
    return pages_;
}

void HtmlPageGpu::setPaperArr(std::vector<std::string> pages) {
    pages_ = std::move(pages);
    // Lets `showPage` draw the same index again for the new pages.
    currPage = -1;
}

void HtmlPageGpu::showPage(int p) {
    if (p < 0 || p >= std::ssize(pages_) || p == currPage) return;

    currPage = p;
    showHTML(pages_[p]);
}

void HtmlPageGpu::showHTML(std::string str) {
    currHTML = std::move(str);
    flushCurr();
}

void HtmlPageGpu::flushCurr() {
    if (isDisposed()) return;

    clearContent();
    Composer(*this).compose(currHTML);
}

void HtmlPageGpu::clearContent() {
    // The textures are reached through the children, so they are disposed before the children are
    // cleared away.
    for (const auto& child : children()) {
        if (const auto image = child.as<Image>(); image && image->texture()) image->texture()->dispose();
    }
    Util::clearDisposeDisplay(this);
}

void HtmlPageGpu::clear() {
    clearContent();
    removeFromParent();
}

}  // namespace quorin
