#pragma once

#include <optional>
#include <string>
#include <vector>

#include "movie/IDisplay.h"
#include "platform/display/Sprite.h"
#include "platform/picture/RasterFilter.h"

namespace quorin {

class HtmlPageGpu;
class Image;
class ImgTextField;
class Picture;
struct PageStyle;
struct TextFormat;

/// How a `ZTextField` sets its text, besides the size. Lengths are pixels, and NaN means "not given".
struct TextStyle {
    /// Black for a new field; else the colour stays.
    double color = kNaN;
    /// The width at which the text wraps.
    double w = kNaN;
    bool bold = false;
    /// Empty for `Util::defFontName`.
    std::string fontName;
    RasterFilters filters;
    /// The leading between lines.
    double lend = kNaN;
    /// The height of a page.
    double h = kNaN;
    double letterSpacing = kNaN;
    /// For rich text: the folder of its pictures, and the record of the functions that its links and hooks
    /// name.
    MaybeText res_path;
    Value scriptObj;
};

/// The game's text display: a text rasterised into one texture.
///
///     addNew<ZTextField>("金币", 36, 0xFFD040);
///     addNew<ZTextField>(body, 30, TextStyle{.color = 0x421A04, .w = 560, .lend = 14});
///
/// For a field made by code, the size is the height of the glyphs' ink and the picture is cropped to its ink;
/// with a height the text is cut into pages, and with rich markup it can hold pictures and links. A field
/// made from a clip's text record keeps that record's box. A change from one number to another rolls. The
/// next scene change disposes it.
class ZTextField : public Sprite, public IDisplay {
public:
    /// The text changed as a number, at once or by a step of a roll.
    static constexpr Key EVENT_UPDATE_NUM = "EVENT_UPDATE_NUM";
    /// The size may have changed with it.
    static constexpr Key EVENT_UPDATE_SIZE = "EVENT_UPDATE_SIZE";
    /// {dc, script, w, h}: rich text asks the owner to draw the picture `script` into the container `dc`.
    static constexpr Key EVENT_DISPLAY_IMG = "EVENT_DISPLAY_IMG";

    /// Any value is shown as its text, an absent one as nothing. An odd size is raised by one.
    /// `textObj` is a clip's text record {val, tf, w, h, ml, autoSize}, and goes with `isPixelSize` off.
    void construct(const Value& text, double fontSize, TextStyle style, bool isPixelSize = true,
                   const Value& textObj = {});
    void construct(const Value& text, double fontSize, double color = kNaN, double w = kNaN,
                   bool bold = false, std::string_view fontName = {}, RasterFilters filters = {},
                   double lend = kNaN, double h = kNaN, bool isPixelSize = true, const Value& textObj = {},
                   double letterSpacing = kNaN, const MaybeText& res_path = {}, const Value& scriptObj = {});
    /// The field of a keyframe's text record, which may also name filters in `farr`.
    static Ref<ZTextField> fromClipRecord(const Value& textObj);
    /// Raises `Util::EVENT_DISPOSE`.
    void dispose() override;

    /// Whether the format's font is a registered one. A bold format may be given that font's bold cut.
    static bool isEmbedFont(TextFormat* format);

    // The text.

    /// Without the prefix. During a roll, its target.
    const std::string& text() const { return roll_.intervalID ? roll_.target : text_; }
    /// The text of one of its pages turns to that page.
    void setText(const Value& text);
    /// Replaces the whole style too, and renders at once.
    void setText(const Value& text, double fontSize, TextStyle style = {});
    /// A prefix that is drawn before plain text.
    void setBeforeText(std::string_view prefix);
    /// What a roll showed last.
    double animationNum() const { return static_cast<double>(roll_.currNum); }
    /// Renders now. With true, it then has itself measured again as after a change of number.
    void flush(bool isUpdateResize = false);

    // The style.

    /// That of the clip's record, if there is one.
    double size() const;
    int fontSize() const { return fontSize_; }
    const TextStyle& style() const { return style_; }
    /// The clip's text record {val, tf, w, h, ml, autoSize}, or nothing for a field made by code.
    const Value& textObj() const { return textObj_; }
    uint32_t color() const override;
    void setColor(uint32_t color) override;
    bool italic() const { return italic_; }
    void setItalic(bool italic);
    const RasterFilters& getFilter() const { return style_.filters; }
    /// For the next render.
    void setFilter(RasterFilters filters) { style_.filters = std::move(filters); }
    using Sprite::setFilter;

    /// The wrap width while rich text has centred or right-aligned a line, so that it can be placed by its
    /// box.
    double width() const override;
    /// A clip's text wraps at the new width. Any other is scaled to it, or with NaN no longer wraps.
    void setWidth(double width) override;

    // Pages and rich text.

    const std::optional<std::vector<std::string>>& paperArr() const { return paperArr_; }
    /// Pages to be set in the style of the last paginated text. The first is shown in 100 ms, unless another
    /// is.
    void setPaperArr(std::optional<std::vector<std::string>> pages);
    void showPage(int p);
    /// The rich text's picture of that name; never one of the field's own children.
    Ref<DisplayObject> getChildByName(std::string_view childName) const override;

    /// Puts a field that belongs to no clip record in its place, and disposes this one.
    Ref<ZTextField> recreate();

    int img_depth() const override { return depth; }
    void setImg_depth(int layer) override { depth = layer; }

    /// Changes of number roll. Each step is a full render.
    bool isAnimationNum = true;
    /// A left-aligned clip text grows on one line instead of wrapping, from the next render on.
    bool isAutoSize = false;
    /// The box is fitted to the text before it is rasterised.
    bool isCutEmpty = false;
    /// The texture's pixels to a unit.
    int fontScale = 1;
    int depth = kNoDepth;
    /// For the owner's own data, and for the keyframe item's.
    Value obj;
    Value op;

private:
    struct Roll {
        int64_t currNum = 0;
        int64_t totalNum = 0;
        int64_t modifyNum = 0;
        std::string target;
        int intervalID = 0;
    };

    bool turnToPageOf(const std::string& text);
    void change(const std::string& text, double previousNumber);
    void show(const std::string& text);
    void restyle();
    void remeasure();

    bool startRoll(const std::string& target);
    void rollStep();
    void showRolled(int64_t number);
    void pauseHandle();
    void stopRoll();

    void renderText();
    PageStyle pageStyle() const;
    void renderPages();
    void renderRich();
    void renderPlain();
    void displayImgHandle(const Event& event);
    void showPicture(const Ref<Picture>& picture);
    void dropPicture();

    HtmlPageGpu& pageRenderer();
    void pageCheck();
    void cancelPageCheck();

    std::string text_;
    std::string beforeText_;
    int fontSize_ = 0;
    TextStyle style_;
    bool italic_ = false;
    bool isPixelSize_ = true;
    Value textObj_;
    Roll roll_;
    Ref<Image> image_;
    Ref<ImgTextField> richRenderer_;
    Ref<HtmlPageGpu> pageRenderer_;
    std::optional<std::vector<std::string>> paperArr_;
    int currPage_ = -1;
    int pageCheckID_ = 0;
};

}  // namespace quorin
