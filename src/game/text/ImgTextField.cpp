/*
 * Lays a rich text out in lines and paints its runs into one picture, while inline pictures and
 * link areas become displays in `showZM_`. A `Composer` made for each text walks the element tree,
 * puts pieces behind a cursor and settles their places when a line ends. Each element has a
 * context with what it inherits and what its attributes change. Once the last line has ended, the
 * size, the link areas and the painting follow from the finished pieces.
 */
#include "game/text/ImgTextField.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "game/text/TextHook.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "platform/display/Quad.h"
#include "platform/input/System.h"
#include "platform/input/Touch.h"
#include "platform/picture/Picture.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/Display.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Params.h"

namespace quorin {
namespace {

// The smallest side of the picture, so a text without pieces still gives one of 10 by 10.
constexpr double kLeastSide = 10;

constexpr uint32_t kGlowColor = 0xFF0000;
constexpr double kGlowBlur = 6;
constexpr double kGlowStrength = 10;
constexpr int kGlowQuality = 3;

/// The glows of a `filter` attribute such as "color:#000000,border:4;color:#ffffff", the last entry's first.
RasterFilters formatFilter(std::string_view value) {
    RasterFilters glows;
    for (const std::string& entry : text::split(value, ";")) {
        // A blank entry, as after a trailing semicolon, is skipped, and so is one with a `type`.
        // Missing values fall back to the constants: "border:4" alone gives a red glow with a blur
        // of 4 and a strength of 10.
        const Value params = RichMarkup::isBlank(entry) ? Value() : Util::formatParams(entry, ",");
        if (params.isAbsent() || params.has("type")) continue;

        const uint32_t color = params["color"].isPresent() ? Util::toColor(params["color"]) : kGlowColor;
        const double blur = params["border"].numberOr(kGlowBlur);
        glows.insert(glows.begin(),
                     make<RasterGlow>(color, params["al"].numberOr(1), blur, blur,
                                      params["strength"].numberOr(kGlowStrength), kGlowQuality));
    }
    return glows;
}

/// What a touch on a link does.
struct LinkTarget {
    // An address wins over a hook; a link with neither does nothing.
    void follow(const Value& scriptObj) const {
        if (!href.empty()) {
            System::openInBrowser(href);
        } else if (onclick) {
            onclick->call(scriptObj);
        }
    }

    std::string href;
    std::optional<TextHook> onclick;
};

/// What an element hands down to its content.
struct Inherited {
    TextFormat format;
    /// What a percentage refers to.
    double w = kNaN;
    TextAlign align = TextAlign::Left;
    std::string valign;
    RasterFilters filter;
    LinkTarget target;
};

struct Line {
    double top = 0;
    double height = 0;
};

struct Piece;

/// An element that is being laid out.
struct Context : Inherited {
    std::string name;
    /// A span's own `align`, which places each of its pieces within the whole width.
    std::optional<TextAlign> pieceAlign;
    const Piece* firstPiece = nullptr;
};

/// A run of text, the place of a picture, or just reserved room.
struct Piece {
    /// The height is that with which it counts in its line.
    Rect box;
    std::optional<TextBlock> text;
    Ref<DisplayObject> picture;
    const Context* context = nullptr;
    const Line* line = nullptr;
};

struct Link {
    const Context* context;
    /// Null when its content ended with a line end; it then reaches down to `endTop`.
    const Piece* lastPiece;
    double endTop;
};

}  // namespace

/// Lays one text out. Pieces move until their line ends, so nothing is drawn or placed before all are known.
class ImgTextField::Composer {
public:
    Composer(ImgTextField& owner, const PageStyle& style, const MaybeText& res_path, const Value& scriptObj)
        : owner_(owner), style_(style), base_(style.format()), res_path_(res_path), scriptObj_(scriptObj) {}

    Ref<Picture> compose(std::string_view text) {
        Context& top = contexts_.emplace_back(Context{{.format = base_, .w = style_.w}});
        addChildren(*RichMarkup::parse(text), top);
        endLine(top);

        // Only now do the boxes hold their final places, as `endLine` shifts them. Pictures enter
        // `showZM_` before link areas. The list is not emptied first, so displays are added to
        // those already in it.
        const Point size = extent();
        for (const Piece& piece : pieces_) {
            if (!piece.picture) continue;
            piece.picture->setPosition(piece.box.topLeft());
            owner_.showZM_.push_back(piece.picture);
        }
        for (const Link& link : links_) addAreas(link, givenOr(style_.w, size.x));
        return draw(size);
    }

private:
    // Elements.

    void addChildren(const Xml& parent, Context& context) {
        // A copy, since a hook may change the element.
        for (const auto& node : std::vector(parent.children())) {
            const std::string tag = RichMarkup::tagOf(*node);
            if (node->isText()) {
                addRun(node->text(), context);
            } else if (tag == "img") {
                addPicture(node, context);
            } else if (tag == "br") {
                endLine(context);
            } else if (tag != "next") {
                addElement(node, tag, context);
            }
        }
    }

    void addElement(const Ref<Xml>& element, const std::string& tag, const Context& parent) {
        const bool isBlock = tag == "div" || tag == "title";
        if (isBlock && currX_ != 0) endLine(parent);

        // Only the inherited part is copied: `pieceAlign` and `firstPiece` start empty for each
        // element, and what it sets does not reach its siblings. Tag defaults come before the
        // attributes, which can override them.
        Context& context = contexts_.emplace_back(Context{Inherited(parent), tag});
        RichMarkup::applyEmphasis(context.format, tag);
        if (tag == "title") {
            RichMarkup::applyTitle(context.format, style_.fontSize);
            context.align = TextAlign::Center;
        }
        // The last attribute comes first, which matters because some act at once. With `height`
        // written before `width`, the width is handled first and may end the line, so the height
        // raises the new line; written the other way round, it raises the old one. The list is a
        // copy, since an `oninit` hook gets the element and may change it.
        const std::vector attributes(element->attributes().rbegin(), element->attributes().rend());
        for (const auto& [name, value] : attributes)
            applyAttribute(element, text::toLower(name), value, context);

        // The children are read after the hook has run, so content that `oninit` changes is laid
        // out as changed.
        addChildren(*element, context);

        if (tag == "a" && context.firstPiece) {
            links_.push_back({&context, linePieces_.empty() ? nullptr : linePieces_.back(), line().top});
        }
        if (isBlock) endLine(context);
        // The line is empty by now, so this adds a gap below the title, as high as the style's
        // font size plus the leading.
        if (tag == "title") endLine(context);
    }

    void applyAttribute(const Ref<Xml>& element, std::string_view name, std::string_view value,
                        Context& context) {
        const bool isFont = RichMarkup::takesFontAttributes(context.name);
        if (name == "size" && isFont) {
            context.format.size = givenOr(RichMarkup::length(value, kNaN), context.format.size);
        } else if (name == "color" && isFont) {
            // A colour that does not parse gives the base colour of the whole text, not the one
            // inherited from the parent.
            context.format.color =
                RichMarkup::hexColor(value.substr(value.starts_with('#') ? 1 : 0)).value_or(base_.color);
        } else if (name == "href") {
            context.target.href = value;
        } else if (name == "onclick") {
            context.target.onclick = TextHook::parse(value);
        } else if (name == "oninit") {
            TextHook::parse(value).call(scriptObj_, element);
        } else if (name == "align") {
            context.align = textAlignNamed(value);
            if (context.name == "span") context.pieceAlign = context.align;
        } else if (name == "valign") {
            context.valign = value;
        } else if (name == "width") {
            // `context.w` still holds the parent's width here. In a text 400 wide, 50% gives 200,
            // and 50% within that gives 100.
            claimWidth(RichMarkup::length(value, context.w), context);
        } else if (name == "height") {
            // `fmax` passes over NaN, so a height that gives no number leaves the line as it is.
            line().height = std::fmax(line().height, RichMarkup::length(value, kNaN));
        } else if (name == "filter") {
            context.filter = formatFilter(value);
        }
    }

    // The width is what percentages in the content refer to; lines still wrap at `style_.w`. For a
    // span it is also reserved at once by an empty piece of height 1, so the content begins behind
    // that.
    void claimWidth(double width, Context& context) {
        if (isNaN(width)) return;

        context.w = width;
        if (currX_ != 0 && width > roomInLine()) endLine(context);
        if (context.name == "span") put(width, 1, context);
    }

    // Pieces.

    void addRun(std::string run, Context& context) {
        while (!RichMarkup::isBlank(run)) {
            if (currX_ != 0 && roomInLine() < context.format.size) endLine(context);

            TextBlock block(run, context.format, roomInLine());
            if (currX_ != 0 && RichMarkup::overflows(block)) {
                endLine(context);
                continue;
            }
            // The last line is set again by itself, so that what follows goes on behind it.
            run = RichMarkup::holdBackAfter(block, currX_ != 0 ? 1 : std::max(block.numLines() - 1, 1));
            if (block.numLines() == 1) block.setWordWrap(false);
            block.setFilters(context.filter);

            // The box counts only the height of the lines, while `extent` uses the full height of
            // the block. The block is measured before it is moved into the piece.
            Piece& piece = put(block.width(), RichMarkup::heightOfLines(block, block.numLines()), context);
            piece.text = std::move(block);
            if (!run.empty()) endLine(context);
        }
    }

    void addPicture(const Ref<Xml>& element, Context& context) {
        const auto side = [&](std::string_view attribute) {
            const double given = RichMarkup::length(element->attribute(attribute), kNaN);
            // A missing, zero or NaN side becomes the font size, so a bare `img` at size 24 takes
            // 24 by 24.
            return truthy(given) ? given : context.format.size;
        };
        const Point size{side("width"), side("height")};
        const auto picture = element->attribute("script").empty() ? loadPicture(element, size)
                                                                  : askOwnerForPicture(*element, size);
        put(size.x, size.y, context).picture = picture;
    }

    Ref<DisplayObject> loadPicture(const Ref<Xml>& element, Point size) const {
        const auto loading = make<DisplayLoading>();
        loading->showXML(element, res_path_);
        loading->setWidth(size.x);
        loading->setHeight(size.y);
        loading->name = element->attribute("name");
        return loading;
    }

    Ref<DisplayObject> askOwnerForPicture(const Xml& element, Point size) const {
        const auto dc = make<ImgSprite>();
        dc->name = element.attribute("name");
        const Value request = Value::record(
            {{"dc", dc}, {"script", element.attribute("script")}, {"w", size.x}, {"h", size.y}});
        // The event is raised on the `ImgTextField`, though its name comes from `ZTextField`. A
        // listener finds the container to fill under `dc`.
        guard("EVENT_DISPLAY_IMGErr:",
              [&] { owner_.dispatchEventWith(ZTextField::EVENT_DISPLAY_IMG, false, request); });
        return dc;
    }

    // Places a piece at the cursor and the top of the current line; `endLine` settles the final x
    // and y. The caller may still fill in the piece through the reference.
    Piece& put(double width, double height, Context& context) {
        Piece& piece = pieces_.emplace_back(
            Piece{.box = {currX_, line().top, width, height}, .context = &context, .line = &line()});
        if (!context.firstPiece) context.firstPiece = &piece;
        linePieces_.push_back(&piece);
        currX_ += width + base_.letterSpacing;
        line().height = std::max(line().height, height);
        return piece;
    }

    // Lines.

    void endLine(const Context& context) {
        // The element that ends the line decides the alignment for all pieces in it, except those
        // put directly in a span with its own `align`: such a piece, 100 wide and centred in a
        // text 400 wide, begins at 150 whatever stands beside it.
        const double shift = offsetOf(context.align, currX_);
        for (Piece* piece : std::exchange(linePieces_, {})) {
            const auto& ownAlign = piece->context->pieceAlign;
            piece->box.x = ownAlign ? offsetOf(*ownAlign, piece->box.width) : piece->box.x + shift;

            const double spare = line().height - piece->box.height;
            if (context.valign == "bottom") piece->box.y += spare;
            if (context.valign == "center") piece->box.y += std::floor(spare / 2);
        }

        const double height = line().height != 0 ? line().height : style_.fontSize;
        // An empty line takes the font size as its height here but keeps 0 in its own record. With
        // top 0, height 20 and leading 4, the next line begins at 24.
        lines_.push_back({line().top + height + base_.leading});
        currX_ = 0;
    }

    /// Where something of that width begins when it is aligned within the whole width.
    double offsetOf(TextAlign align, double width) {
        if (align == TextAlign::Left || isNaN(style_.w)) return 0;

        owner_.isHCenter = true;
        return align == TextAlign::Center ? std::floor((style_.w - width) / 2) : style_.w - width;
    }

    Line& line() { return lines_.back(); }
    double roomInLine() const { return style_.w - currX_; }

    // The result.

    void addAreas(const Link& link, double rightEdge) {
        const LinkTarget& target = link.context->target;
        const Piece& first = *link.context->firstPiece;
        const Line& start = *first.line;
        const Line end = link.lastPiece ? *link.lastPiece->line : Line{link.endTop};
        const double endX = link.lastPiece ? link.lastPiece->box.right() : 0;

        if (link.lastPiece && link.lastPiece->line == first.line) {
            return addArea({first.box.x, end.top, endX - first.box.x, end.height}, target);
        }
        // Across lines a link gets three areas. With a right edge of 300, a first piece at x 120
        // on a line from y 0 to 20, and an end at x 80 on a line from y 48 to 68, they span x 120
        // to 300 on the first line, 0 to 300 from y 20 to 48, and 0 to 80 on the last.
        addArea({first.box.x, start.top, rightEdge - first.box.x, start.height}, target);
        addArea(Rect::fromEdges(0, start.top + start.height, rightEdge, end.top), target);
        addArea({0, end.top, endX, end.height}, target);
    }

    void addArea(const Rect& place, const LinkTarget& target) {
        const auto area = make<Quad>(std::max(place.width, 0.0), std::max(place.height, 0.0));
        area->setAlpha(0);
        area->setPosition(place.topLeft());
        // The composer is gone when a touch comes, so the listener holds copies. It acts when the
        // touch begins, not when it is lifted.
        area->addEventListener(TouchEvent::TOUCH, [target, scriptObj = scriptObj_](const TouchEvent& event) {
            if (event.touch()->phase == TouchPhase::began) target.follow(scriptObj);
        });
        owner_.showZM_.emplace_back(area);
    }

    Point extent() const {
        Point size{kLeastSide, kLeastSide};
        for (const Piece& piece : pieces_) {
            size.x = std::max(size.x, piece.box.right());
            size.y = std::max(size.y, piece.text ? piece.box.y + piece.text->height() : piece.box.bottom());
        }
        return size;
    }

    Ref<Picture> draw(Point size) const {
        // Rounded up, so that a width of 120.3 gives 121 and the edge is not cut.
        auto picture = make<Picture>(toInt(std::ceil(size.x)), toInt(std::ceil(size.y)));
        for (const Piece& piece : pieces_) {
            if (piece.text) piece.text->paint(*picture, piece.box.topLeft());
        }
        return picture;
    }

    ImgTextField& owner_;
    const PageStyle style_;
    const TextFormat base_;
    const MaybeText res_path_;
    const Value scriptObj_;

    // These point into each other; a deque never moves what it holds.
    std::deque<Context> contexts_;
    std::deque<Piece> pieces_;
    std::deque<Line> lines_{Line()};
    std::vector<Piece*> linePieces_;
    std::vector<Link> links_;
    double currX_ = 0;
};

void ImgTextField::dispose() {
    clearShowZM();
    removeAllEventListeners();
    EventDispatcher::dispose();
}

Ref<Picture> ImgTextField::getImgTextFieldBitmapData(std::string_view text, const PageStyle& style,
                                                     const MaybeText& res_path, const Value& scriptObj) {
    return Composer(*this, style, res_path, scriptObj).compose(text);
}

Ref<DisplayObject> ImgTextField::getChildByName(std::string_view name) const {
    const auto found = std::find_if(showZM_.rbegin(), showZM_.rend(),
                                    [&](const auto& display) { return display->name == name; });
    // An empty name finds nothing, even where a display without a name would match it.
    return found != showZM_.rend() && !name.empty() ? *found : nullptr;
}

void ImgTextField::clearShowZM() {
    isHCenter = false;
    // The list is emptied before the displays are disposed, so nothing that runs meanwhile can
    // meet a disposed one in it.
    for (const auto& display : std::exchange(showZM_, {})) Util::disposeDisplay(display);
}

}  // namespace quorin
