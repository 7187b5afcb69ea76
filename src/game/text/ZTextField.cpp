/*
 * Shows a text as pages, as rich markup with displays of its own, or as one plain picture. A new
 * text first turns to a page that holds it, else rolls from the old number to the new one, else is
 * shown at once. Apart from page turns, these ways meet in `show` and `flush`, where `renderText`
 * clears the last result and picks the renderer afresh. A nonzero `roll_.intervalID` means that a
 * roll is running, and a `currPage_` of -1 that no page has been chosen yet. Number and size
 * events follow the rendering, so listeners meet the new picture.
 */
#include "game/text/ZTextField.h"

#include <algorithm>
#include <cmath>

#include "game/text/HtmlPageGpu.h"
#include "game/text/ImgTextField.h"
#include "game/text/PlainText.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Image.h"
#include "platform/font/Fonts.h"
#include "platform/gpu/RootTexture.h"
#include "platform/picture/Picture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Pause.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kErrorLabel = "ZTextField:";
constexpr double kRollStepMs = 20;
constexpr int kRollSteps = 10;
/// Up to here, the difference of two numbers fits 64 bits.
constexpr double kLargestRolled = 4e18;
constexpr double kPageCheckMs = 100;

// Raises odd sizes, so 35 becomes 36, and limits the size to the largest side of a picture.
int evenSize(double size) {
    const int whole = toInt(std::clamp(size, 0.0, double(Picture::kMaxSide)));
    return whole + whole % 2;
}

// The search starts at index 1, so "bold" at the very start of a name does not count. A family
// that is itself a bold cut matches its own name.
bool isBoldCutOf(const std::string& font, const std::string& family) {
    return font.starts_with(family) && text::toLower(font).find("bold", 1) != std::string::npos;
}

/// Gives a text the format and the box of a clip's text record.
void applyClipRecord(PlainText& plain, const Value& textObj, bool isAutoSize, double fontScale) {
    // Comes first, since `grows` below reads the alignment that the record may set.
    plain.format.apply(textObj["tf"]);
    const bool isMultiLine = textObj["ml"].truthy();
    const bool boxAutoSizes = textObj["autoSize"].textOr("none") != "none";
    const bool grows = isAutoSize && plain.format.align == TextAlign::Left;
    // In texture pixels like `plain.w` and `plain.h`: a height of 40 at a `fontScale` of 2 is 80.
    // A missing height stays NaN.
    const double boxHeight = textObj["h"].numberOr(kNaN) * fontScale;

    plain.autoSize = boxAutoSizes || grows || isMultiLine;
    if (isMultiLine) {
        plain.alignedBox = {boxHeight, boxAutoSizes};
    } else if (grows) {
        // Without a width nothing wraps. Only left-aligned text may do this, as other alignments
        // need the box's width.
        plain.w = kNaN;
    } else {
        plain.h = givenOr(plain.h, boxHeight);
    }
}

void setTextByArguments(ZTextField& field, const Value& text, double fontSize, double color, double w,
                        bool bold, const std::string& fontName, const RasterFilters& filters, double lend,
                        double h, double letterSpacing, const MaybeText& res_path, const Value& scriptObj) {
    // The style is filled by position, so the order must follow the fields of `TextStyle`. Many
    // are doubles, and a swap of two would still compile.
    field.setText(text, fontSize,
                  {color, w, bold, fontName, filters, lend, h, letterSpacing, res_path, scriptObj});
}

// Assigning `text` may turn a page or roll, while the method `setText` replaces the style and
// renders at once. `setBeforeText` can only be written; reading it gives an empty value.
// `img_depth` is a second name for `depth`.
const auto kClass =
    defineClass<ZTextField, Sprite>("game.ZTextField")
        .constructor<Value, double, double, double, bool, std::string, RasterFilters, double, double, bool,
                     Value, double, MaybeText, Value>({{}, {}, {}, {}, {}, {}, {}, {}, {}, true})
        .constant("EVENT_UPDATE_NUM", ZTextField::EVENT_UPDATE_NUM)
        .constant("EVENT_UPDATE_SIZE", ZTextField::EVENT_UPDATE_SIZE)
        .constant("EVENT_DISPLAY_IMG", ZTextField::EVENT_DISPLAY_IMG)
        .property("text", &ZTextField::text,
                  [](ZTextField& field, const Value& text) { field.setText(text); })
        .property(
            "setBeforeText", [](ZTextField&) { return Value(); }, &ZTextField::setBeforeText)
        .property("italic", &ZTextField::italic, &ZTextField::setItalic)
        .property("animationNum", &ZTextField::animationNum)
        .property("paperArr", &ZTextField::paperArr, &ZTextField::setPaperArr)
        .field("isAnimationNum", &ZTextField::isAnimationNum)
        .field("isAutoSize", &ZTextField::isAutoSize)
        .field("isCutEmpty", &ZTextField::isCutEmpty)
        .field("fontScale", &ZTextField::fontScale)
        .field("depth", &ZTextField::depth)
        .field("img_depth", &ZTextField::depth)
        .field("obj", &ZTextField::obj)
        .field("op", &ZTextField::op)
        .method("setText", setTextByArguments)
        .method("flush", &ZTextField::flush)
        .method("size", &ZTextField::size)
        .method("getFilter", &ZTextField::getFilter)
        .method("setFilter",
                [](ZTextField& field, const RasterFilters& filters) { field.setFilter(filters); })
        .method("showPage", &ZTextField::showPage)
        .method("recreate", &ZTextField::recreate);

}  // namespace

void ZTextField::construct(const Value& text, double fontSize, TextStyle style, bool isPixelSize,
                           const Value& textObj) {
    isPixelSize_ = isPixelSize;
    textObj_ = textObj;
    if (textObj.isPresent()) {
        isAutoSize = textObj["ml"].truthy();
        // What the caller gives wins over the record: a width of 100 stays 100 beside a record's
        // 200. A multi-line record passes no height on, as `applyClipRecord` reads its height for
        // the aligned box.
        style.w = givenOr(style.w, textObj["w"].numberOr(kNaN));
        style.h = isAutoSize ? kNaN : givenOr(style.h, textObj["h"].numberOr(kNaN));
        style.color = givenOr(style.color, textObj["tf"].opt("color").toNumber());
    }
    // Must be settled before `setText`, whose own substitute is the field's former colour, still
    // NaN in a new field.
    style.color = givenOr(style.color, 0);
    Util::addTurnStageDispose(this);
    setText(text, fontSize, std::move(style));
}

void ZTextField::construct(const Value& text, double fontSize, double color, double w, bool bold,
                           std::string_view fontName, RasterFilters filters, double lend, double h,
                           bool isPixelSize, const Value& textObj, double letterSpacing,
                           const MaybeText& res_path, const Value& scriptObj) {
    TextStyle style{color,         w,        bold,     std::string(fontName), std::move(filters), lend, h,
                    letterSpacing, res_path, scriptObj};
    construct(text, fontSize, std::move(style), isPixelSize, textObj);
}

Ref<ZTextField> ZTextField::fromClipRecord(const Value& textObj) {
    const auto format = fromValue<TextFormat>(textObj["tf"]);
    // Width, height and colour are left out, so that `construct` takes them from the record.
    TextStyle style{.bold = format.bold,
                    .fontName = format.font,
                    .filters = Util::getFilterArr(textObj["farr"]),
                    .lend = format.leading};
    return make<ZTextField>(textObj["val"], format.size, std::move(style), false, textObj);
}

void ZTextField::dispose() {
    if (isDisposed()) return;
    // Comes ahead of the rest, so that a listener or callback reached from the steps below finds
    // the field disposed already and is turned away by the `isDisposed` checks.
    Object::dispose();

    dropPicture();
    Util::removeTurnStageDispose(this);
    // Must come before `stopRoll`: once the interval is cleared, `text()` reads `text_`, which
    // would still hold a number from the middle of the roll.
    if (roll_.intervalID) text_ = roll_.target;
    stopRoll();
    cancelPageCheck();
    Util::disposeDisplay(std::exchange(pageRenderer_, nullptr));
    removeFromParent();
    if (richRenderer_) richRenderer_->dispose();
    style_.scriptObj = {};
    // Raised before `Sprite::dispose`, and guarded so that a failing listener does not prevent it.
    guardQuietly([&] { dispatchEventWith(Util::EVENT_DISPOSE); });
    Sprite::dispose();
}

// May change the format: bold "Sans" becomes "Sans Bold" if that is registered. A plain match is
// only noted and the search goes on, as the bold cut may come later in the list.
bool ZTextField::isEmbedFont(TextFormat* format) {
    if (!format) return false;

    bool isRegistered = false;
    for (const FontInfo& font : Fonts::registered()) {
        if (format->bold && isBoldCutOf(font.name, format->font)) {
            format->font = font.name;
            return true;
        }
        isRegistered = isRegistered || font.name == format->font;
    }
    return isRegistered;
}

Ref<ZTextField> ZTextField::recreate() {
    auto fresh = make<ZTextField>("", fontSize_, style_.color, width(), style_.bold, style_.fontName,
                                  style_.filters, style_.lend, height(), false);
    fresh->name = name;
    fresh->setPosition(position());
    if (const auto holder = parent()) holder->addChild(fresh);
    // The old field is disposed only after this, since its text is still needed. `text()` gives
    // the target if a roll is under way.
    fresh->setText(text());
    dispose();
    return fresh;
}

// The text.

void ZTextField::setText(const Value& text) {
    const std::string str = text.str();
    if (isDisposed() || turnToPageOf(str)) return;

    // Leaves `text_` at the number shown last, so a new roll starts from what is on screen: a roll
    // from 0 to 100 that is interrupted at 40 by "10" goes down from 40.
    stopRoll();
    if (str != text_ && !startRoll(str)) change(str, toNumber(text_));
}

void ZTextField::setText(const Value& text, double fontSize, TextStyle style) {
    if (isDisposed()) return;

    stopRoll();
    fontSize_ = evenSize(fontSize);
    style.color = givenOr(style.color, style_.color);
    style_ = std::move(style);
    // Goes past `startRoll` and `change`, so even a new number neither rolls nor raises an event
    // here.
    show(text.str());
}

void ZTextField::setBeforeText(std::string_view prefix) {
    beforeText_ = prefix;
    restyle();
}

// Shows a text in one go and tells owners if its number differs from `previousNumber`: "5" to "6"
// raises the events, "5" to "05" does not.
void ZTextField::change(const std::string& text, double previousNumber) {
    // What is no number differs from everything, so owners hear of those changes too.
    const bool isNumberChange = isAnimationNum && toNumber(text) != previousNumber;
    show(text);
    if (!isNumberChange) return;

    dispatchEventWith(EVENT_UPDATE_NUM);
    remeasure();
}

void ZTextField::show(const std::string& text) {
    text_ = text;
    // Reset before `flush`, because `renderPages` sets it to 0 in there.
    currPage_ = -1;
    flush();
}

/// Shows the text again, as if the field had held none before.
void ZTextField::restyle() {
    if (isDisposed()) return;

    // Read before `stopRoll`, while `text()` still gives the target of a running roll.
    const std::string current = text();
    stopRoll();
    change(current, 0);
}

void ZTextField::remeasure() {
    // The parent clip goes first, so that listeners of the event find it up to date.
    if (const auto clip = parent().as<ZClip>()) clip->flushWH();
    dispatchEventWith(EVENT_UPDATE_SIZE);
}

// The roll.

bool ZTextField::startRoll(const std::string& target) {
    const double from = toNumber(text_);
    const double to = toNumber(target);
    // NaN fails both comparisons, so a text that is no number never rolls.
    const bool areNumbers = std::abs(from) < kLargestRolled && std::abs(to) < kLargestRolled;
    if (!isAnimationNum || !areNumbers || target.empty() || ZSetTimeout::isStop()) return false;

    roll_.currNum = toInt64(from);
    roll_.totalNum = toInt64(to);
    const int64_t distance = roll_.totalNum - roll_.currNum;
    // Equal whole parts, as in 5 and 5.4, leave nothing to roll, and the caller changes the text
    // at once.
    if (distance == 0) return false;

    // A distance of 57 moves by 5 a step and arrives at the twelfth, which `rollStep` cuts from 60
    // to 57; -7 moves by -1 in seven steps. The division drops the remainder, so a roll can take
    // up to 19 steps but never has a step of 0.
    roll_.modifyNum =
        std::abs(distance) >= kRollSteps ? distance / kRollSteps : distance / std::abs(distance);
    roll_.target = target;
    roll_.intervalID = ZSetTimeout::setInterval(bind(&ZTextField::rollStep), kRollStepMs);
    // An ID of 0 also stands for "no roll", so the listener is added only once a timer runs.
    // `stopRoll` relies on that pairing when it returns early.
    if (roll_.intervalID == 0) return false;
    Util::addPauseModifyListener(bind(&ZTextField::pauseHandle));
    return true;
}

void ZTextField::rollStep() {
    const int64_t next = roll_.currNum + roll_.modifyNum;
    showRolled(roll_.modifyNum > 0 ? std::min(next, roll_.totalNum) : std::max(next, roll_.totalNum));
}

void ZTextField::showRolled(int64_t number) {
    roll_.currNum = number;
    const bool hasArrived = roll_.currNum == roll_.totalNum;
    // Stopped before the text is shown and the events go out, so that a listener may start a new
    // roll without having it cancelled here.
    if (hasArrived) stopRoll();

    // The target may have a fraction or leading zeros.
    show(hasArrived ? roll_.target : std::to_string(roll_.currNum));
    remeasure();
    dispatchEventWith(EVENT_UPDATE_NUM);
}

// A pause stops the game clock, which would hold the roll at a number that is no longer true until the
// game goes on: the roll lands at once, as a number set during a pause does.
void ZTextField::pauseHandle() {
    if (roll_.intervalID && Util::isPauseing()) showRolled(roll_.totalNum);
}

void ZTextField::stopRoll() {
    if (!roll_.intervalID) return;
    // Only the ID is cleared. `showRolled` still reads the target afterwards, and `animationNum`
    // the last number.
    ZSetTimeout::clearInterval(std::exchange(roll_.intervalID, 0));
    Util::removePauseModifyListener(bind(&ZTextField::pauseHandle));
}

// The style.

double ZTextField::size() const {
    return textObj_.opt("tf").opt("size").numberOr(fontSize_);
}

uint32_t ZTextField::color() const {
    return toUint(style_.color) & 0xFFFFFF;
}

void ZTextField::setColor(uint32_t color) {
    // Compares the low 24 bits only, so a colour that differs just above them causes no render.
    if ((color & 0xFFFFFF) == this->color()) return;

    style_.color = color;
    restyle();
}

void ZTextField::setItalic(bool italic) {
    if (italic == italic_) return;

    italic_ = italic;
    if (pageRenderer_) pageRenderer_->italic = italic;
    // `renderPlain` reads `italic_` back from the record, which would undo the change if the
    // record did not hold it too.
    if (const Value format = textObj_.opt("tf")) format.set("italic", italic);
    restyle();
}

double ZTextField::width() const {
    return richRenderer_ && richRenderer_->isHCenter ? style_.w : Sprite::width();
}

void ZTextField::setWidth(double width) {
    if (textObj_.isPresent()) {
        style_.w = width;
        flush();
    } else if (isNaN(width)) {
        // Nothing is rendered here: the text stops wrapping at the next render.
        style_.w = kNaN;
    } else {
        Sprite::setWidth(width);
    }
}

// Rendering.

void ZTextField::flush(bool isUpdateResize) {
    if (isDisposed()) return;

    // After a failure no picture is left, rather than one of a former text. The size is still
    // reported if asked for.
    if (!guard(kErrorLabel, [&] { renderText(); })) dropPicture();
    if (isUpdateResize) remeasure();
}

void ZTextField::renderText() {
    // Whatever an earlier render left is cleared first, as the mode may change with the text.
    // Without its pages, `turnToPageOf` cannot match the old ones.
    paperArr_.reset();
    if (richRenderer_) richRenderer_->clearShowZM();
    if (pageRenderer_) pageRenderer_->clear();

    // The order decides: a height means pages, even for text with markup, and a field with
    // `isPixelSize_` off is always plain.
    if (isPixelSize_ && !isNaN(style_.h)) {
        renderPages();
    } else if (isPixelSize_ && RichMarkup::isRich(text_)) {
        renderRich();
    } else {
        renderPlain();
    }
}

PageStyle ZTextField::pageStyle() const {
    return {.w = style_.w,
            .h = style_.h,
            .fontSize = double(fontSize_) * fontScale,
            .bold = style_.bold,
            .fontName = style_.fontName,
            .fontColor = color(),
            .lend = style_.lend,
            .letterSpacing = style_.letterSpacing};
}

void ZTextField::renderPages() {
    dropPicture();
    paperArr_ = pageRenderer().show(text_, pageStyle(), this, italic_);
    currPage_ = 0;
}

void ZTextField::renderRich() {
    if (!richRenderer_) {
        // Made once and kept, so the listener is added a single time.
        richRenderer_ = make<ImgTextField>();
        richRenderer_->addEventListener(EVENT_DISPLAY_IMG, bind(&ZTextField::displayImgHandle));
    }
    const auto picture =
        richRenderer_->getImgTextFieldBitmapData(text_, pageStyle(), style_.res_path, style_.scriptObj);
    // A hook of the owner may have done away with the field.
    if (isDisposed()) return richRenderer_->clearShowZM();

    showPicture(picture);
    // Walks over a copy, as a render set off while children are added would clear the renderer's
    // own list.
    for (const auto& display : std::vector(richRenderer_->showZM())) addChild(display);
}

void ZTextField::displayImgHandle(const Event& event) {
    dispatchEventWith(EVENT_DISPLAY_IMG, false, event.data);
}

void ZTextField::renderPlain() {
    const PageStyle base = pageStyle();
    PlainText plain;
    plain.filters = style_.filters;
    plain.prefix = beforeText_;
    plain.w = style_.w * fontScale;
    plain.isCutEmpty = isCutEmpty;

    if (textObj_.isPresent()) {
        // Set before the record is applied, so it serves when the record names no font.
        plain.format.font = base.format().font;
        plain.h = style_.h * fontScale;
        applyClipRecord(plain, textObj_, isAutoSize, fontScale);
        italic_ = plain.format.italic;
    } else {
        plain.format = base.format();
        // Plain text has no leading unless given, unlike the default of 5 in `PageStyle`.
        plain.format.leading = givenOr(style_.lend, 0);
        plain.format.italic = italic_;
    }
    // Size and colour are set after the record's format, so the field's own values win. The size
    // is already scaled: 30 at a `fontScale` of 2 is 60.
    plain.format.size = base.fontSize;
    plain.format.color = base.fontColor;
    // Called for its effect on the format, not for its result: the final font and bold flag are
    // needed to find the bold cut.
    isEmbedFont(&plain.format);

    showPicture(isPixelSize_ ? plain.drawFitted(text_) : plain.drawInBox(text_));
}

void ZTextField::showPicture(const Ref<Picture>& picture) {
    if (!picture) return dropPicture();

    if (!image_) image_ = addNew<Image>();
    if (image_->texture()) image_->texture()->dispose();
    const auto texture = Texture::fromPicture(*picture);
    // The field holds the texture through its image, so a strong reference back would keep both
    // alive for good. A restore renders the text again, as the picture is disposed just below.
    texture->root().setOnRestore([field = Weak(this)] {
        if (const auto alive = field.lock()) alive->flush();
    });
    picture->dispose();

    image_->setTexture(texture);
    image_->readjustSize();
    // Undoes the enlargement of the raster: 200 pixels at a `fontScale` of 2 take up 100 units.
    image_->setScale(1.0 / fontScale);
}

void ZTextField::dropPicture() {
    if (image_ && image_->texture()) image_->texture()->dispose();
    Util::disposeDisplay(std::exchange(image_, nullptr));
}

Ref<DisplayObject> ZTextField::getChildByName(std::string_view childName) const {
    return richRenderer_ ? richRenderer_->getChildByName(childName) : nullptr;
}

// Pages.

HtmlPageGpu& ZTextField::pageRenderer() {
    if (!pageRenderer_) pageRenderer_ = make<HtmlPageGpu>();
    return *pageRenderer_;
}

bool ZTextField::turnToPageOf(const std::string& text) {
    // Only pages that are on display can be turned; otherwise the text is treated as a new one.
    if (!paperArr_ || !pageRenderer_ || !pageRenderer_->parent()) return false;

    const auto page = std::find(paperArr_->rbegin(), paperArr_->rend(), text);
    if (page == paperArr_->rend()) return false;

    // Among equal pages the last one wins. Turning the reverse position into an index: the fourth
    // of five pages lies 4 before `rend()`, and 4 - 1 = 3.
    showPage(static_cast<int>(paperArr_->rend() - page) - 1);
    return true;
}

void ZTextField::showPage(int p) {
    if (!pageRenderer_) return;

    cancelPageCheck();
    guard(kErrorLabel, [&] { pageRenderer_->showPage(p); });
    addChild(pageRenderer_);
    currPage_ = p;
}

void ZTextField::setPaperArr(std::optional<std::vector<std::string>> pages) {
    if (isDisposed()) return;

    paperArr_ = std::move(pages);
    if (paperArr_) pageRenderer().setPaperArr(*paperArr_);
    currPage_ = -1;
    // Restarts the wait, so several calls in a row lead to one check, for the latest pages.
    cancelPageCheck();
    pageCheckID_ = ZSetTimeout::setTimeout(bind(&ZTextField::pageCheck), kPageCheckMs);
}

void ZTextField::pageCheck() {
    // The timer has fired, so its ID is dropped before `showPage` tries to cancel it. A page
    // chosen in the meantime stays.
    pageCheckID_ = 0;
    if (currPage_ == -1 && paperArr_) showPage(0);
}

void ZTextField::cancelPageCheck() {
    if (pageCheckID_) ZSetTimeout::clearTimeout(std::exchange(pageCheckID_, 0));
}

}  // namespace quorin
