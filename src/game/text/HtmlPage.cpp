/*
 * Splits marked-up text into pages, each of them markup that can stand alone. Paginator walks the
 * parsed tree once, moving a cursor over lines and pages while it appends tags, text and pictures
 * to the current page. Elements, pictures and runs first look for room, which may end the line or
 * the page, and are written after that. The stack of open elements lets a page break close them on
 * the old page and open them again on the new one.
 */
#include "game/text/HtmlPage.h"

#include <algorithm>

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

/// Walks a text with a cursor, measuring as the renderers will, and writes the pages as it goes.
class Paginator {
public:
    explicit Paginator(const PageStyle& style) : style_(style), base_(style.format()) {}

    std::vector<std::string> paginate(std::string_view text) {
        addChildren(*RichMarkup::parse(text), base_, style_.w);
        // Tags left over after the last break make no page of their own, so a text without content
        // gives an empty list. A `next` element, by contrast, ends the page even when it is empty.
        if (isContent_) pageBreak();
        return std::move(pages_);
    }

private:
    struct OpenElement {
        std::string name;
        std::string openingTag;
    };

    /// `widthBase` is what a container's percentage refers to.
    void addChildren(const Xml& parent, const TextFormat& format, double widthBase) {
        for (const auto& node : parent.children()) {
            const std::string tag = RichMarkup::tagOf(*node);
            if (node->isText()) {
                addRun(node->text(), format);
            } else if (tag == "img") {
                addImage(*node);
            } else if (tag == "br") {
                lineBreak();
                pageStr_ += "<br/>";
            } else if (tag == "next") {
                pageBreak();
            } else {
                addElement(*node, tag, format, widthBase);
            }
        }
    }

    // The format and widthBase are copies, so what this element changes reaches its children but
    // not its siblings.
    void addElement(const Xml& element, const std::string& tag, TextFormat format, double widthBase) {
        const bool isBlock = tag == "div" || tag == "title";
        if (isBlock && currX_ != 0) lineBreak();
        if (tag == "title") RichMarkup::applyTitle(format, style_.fontSize);
        RichMarkup::applyEmphasis(format, tag);

        std::string openingTag = "<" + tag;
        for (auto [name, value] : std::vector(element.attributes().rbegin(), element.attributes().rend())) {
            if (name == "size" && RichMarkup::takesFontAttributes(tag)) {
                format.size = element.number(name, format.size);
            } else if (name == "width") {
                // Percentages nest: on a page 400 wide, a width of 50% gives 200, and 50% within
                // that gives 100. A width that can't be read leaves the outer base in force.
                widthBase = givenOr(claimWidth(RichMarkup::length(value, widthBase), tag), widthBase);
            } else if (name == "height") {
                const double height = RichMarkup::length(value, style_.h);
                // Written out as a plain number: 50% on a page 600 high becomes 300.
                if (value.ends_with('%') && !isNaN(height)) value = toText(height);
                claimHeight(height);
            }
            openingTag += attributeText(name, value);
        }
        openingTag += ">";

        // Written and pushed only now, because claiming the size may have broken the page; the
        // element would otherwise be closed and opened again around nothing.
        pageStr_ += openingTag;
        open_.push_back({tag, openingTag});
        addChildren(element, format, widthBase);
        open_.pop_back();
        pageStr_ += "</" + tag + ">";

        if (isBlock) lineBreak();
        // The line is already empty here, so this adds a blank one of the base font size below the
        // title.
        if (tag == "title") lineBreak();
    }

    double claimWidth(double width, std::string_view tag) {
        if (currX_ != 0 && width > roomInLine()) lineBreak();
        if (tag == "span" && !isNaN(width)) currX_ = width;
        return width;
    }

    void claimHeight(double height) {
        // Negated so that a NaN leaves here too, along with heights that the line already has.
        if (!(height > currH_)) return;

        if (currX_ == 0 && currY_ != 0 && roomOnPage() < height) pageBreak();
        currH_ = height;
    }

    void addImage(const Xml& image) {
        const double width = RichMarkup::imageSide(image, "width", style_.w, style_.fontSize);
        const double height = RichMarkup::imageSide(image, "height", style_.h, style_.fontSize);
        if (currX_ != 0 && width > roomInLine()) lineBreak();
        if (currY_ != 0 && roomOnPage() < height) pageBreak();

        pageStr_ += fmt::format(R"(<img src="{}" width="{}" height="{}")",
                                Xml::escape(image.attribute("src")), toText(width), toText(height));
        for (const auto& [name, value] :
             std::vector(image.attributes().rbegin(), image.attributes().rend())) {
            if (name != "src" && name != "width" && name != "height") pageStr_ += attributeText(name, value);
        }
        pageStr_ += "/>";
        isContent_ = true;
        advance(width, height);
    }

    void addRun(std::string run, const TextFormat& format) {
        while (!RichMarkup::isBlank(run)) {
            if (currX_ != 0 && roomInLine() < format.size) lineBreak();
            isContent_ = true;

            TextBlock block(run, format, roomInLine());
            // A single line that still overflows here gets a fresh line. currX_ is 0 after that,
            // so the next pass can't take this branch again and the loop goes on.
            if (currX_ != 0 && block.numLines() == 1 && RichMarkup::overflows(block)) {
                lineBreak();
            } else {
                run = addBeginningOf(block);
            }
        }
    }

    /// Gives what it holds back for the next line or page.
    std::string addBeginningOf(TextBlock& block) {
        const int lines = block.numLines();
        const bool isMidLine = currX_ != 0;
        // Behind other content the block was measured for the rest of the line, so just its first
        // line holds; what follows is measured again at full width.
        int kept = isMidLine ? 1 : linesThatFit(block);
        // Settled before `kept` is lowered below, or a block that fits whole would count as
        // filling the page.
        const bool isPageFull = !isMidLine && kept < lines;
        // The last line is set again by itself, so that the cursor goes on behind it.
        if (kept > 1 && kept == lines) --kept;

        std::string rest = RichMarkup::linesAfter(block, kept);
        if (const std::string staying = RichMarkup::firstLines(block, kept); !RichMarkup::isBlank(staying)) {
            pageStr_ += RichMarkup::escape(staying);
            const double height = RichMarkup::heightOfLines(block, kept);
            // Without wrapping, the width is that of the text and not of the room it was given, so
            // the cursor stops right behind it.
            if (lines == 1) block.setWordWrap(false);
            advance(block.width(), height);
            if (lines > 1) lineBreak();
        }
        if (isPageFull) pageBreak();
        return rest;
    }

    /// At the top of a page the first line counts as fitting, however tall.
    int linesThatFit(const TextBlock& block) const {
        int count = currY_ == 0 ? 1 : 0;
        // A height equal to the room still fits. With 100 left and lines of 30, three take 90 and
        // a fourth would need 120, so the count is 3.
        while (count < block.numLines() && !(RichMarkup::heightOfLines(block, count + 1) > roomOnPage()))
            ++count;
        return count;
    }

    void advance(double width, double height) {
        currX_ += width + base_.letterSpacing;
        currH_ = std::max(currH_, height);
    }

    void lineBreak() {
        // A line without content counts as one of the base font size: with a size of 20 and a
        // leading of 4 the cursor moves down 24, after a picture 50 high 54.
        currY_ += (currH_ != 0 ? currH_ : style_.fontSize) + base_.leading;
        currX_ = currH_ = 0;
    }

    void pageBreak() {
        // Innermost first here, outermost first when opening again: with a `div` around a `b`, the
        // old page ends in both closing tags, `b` before `div`, and the new one starts with `div`,
        // then `b`.
        for (auto element = open_.rbegin(); element != open_.rend(); ++element) {
            pageStr_ += "</" + element->name + ">";
        }
        pages_.push_back(std::exchange(pageStr_, {}));
        for (const OpenElement& element : open_) pageStr_ += element.openingTag;
        currX_ = currY_ = currH_ = 0;
        isContent_ = false;
    }

    double roomInLine() const { return style_.w - currX_; }
    double roomOnPage() const { return style_.h - currY_; }

    static std::string attributeText(std::string_view name, std::string_view value) {
        return fmt::format(" {}='{}'", name, Xml::escape(value));
    }

    // Just a reference, so the style has to outlive the Paginator, as the argument of
    // getTextFieldPageArr does.
    const PageStyle& style_;
    const TextFormat base_;
    std::vector<std::string> pages_;
    std::string pageStr_;
    /// Outermost first.
    std::vector<OpenElement> open_;
    /// The page has text or a picture, not just tags.
    bool isContent_ = false;
    /// The cursor, and the top and the height of its line.
    double currX_ = 0;
    double currY_ = 0;
    double currH_ = 0;
};

const auto kClass =
    defineClass<HtmlPage>("game.HtmlPage")
        .constructor<>()
        .method("getTextFieldPageArr",
                [](HtmlPage&, std::string_view text, double w, double h, double fontSize, bool bold,
                   const std::string& fontName, uint32_t fontColor, double lend, double letterSpacing) {
                    // The values fill PageStyle by position, so their order has to follow that of
                    // its fields.
                    return HtmlPage::getTextFieldPageArr(
                        text, {w, h, fontSize, bold, fontName, fontColor, lend, letterSpacing});
                });

}  // namespace

std::vector<std::string> HtmlPage::getTextFieldPageArr(std::string_view text, const PageStyle& style) {
    return Paginator(style).paginate(text);
}

}  // namespace quorin
