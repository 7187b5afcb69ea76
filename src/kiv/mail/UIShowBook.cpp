/*
 * Shows a book or a letter as a flip book that drops in from above the stage. A book file is
 * decoded and a letter's text is cut into pages, and both end up in one record that the
 * page-filling code reads. Which of the two it is must be settled before the layout opens, because
 * that flag decides where pages come from, whether the reading place is kept and what is released
 * at the end. The flip book asks for its faces one by one, and their text comes from memory or
 * from page files loaded on demand. A double tap zooms, and a tap near the top of a zoomed book
 * file brings up the jump panel.
 */
#include "kiv/mail/UIShowBook.h"

#include <cmath>

#include <fmt/format.h>

#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBook.h"
#include "game/text/HtmlPage.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/kit/BookZoom.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "runtime/codec/Amf3.h"
#include "runtime/codec/Xml.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ZMaskLoading.h"
#include "ui/edit/ZEdit.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UIBookBg";
constexpr std::string_view kOverlay = "zbook";
constexpr std::string_view kBookSuffix = ".zbook";
constexpr std::string_view kPagesSuffix = "_pages";
constexpr std::string_view kPageSound = "翻页";
constexpr std::string_view kSoundLibrary = "SoundLib.zmc";
/// A content id at least this long is never a book file's name.
constexpr int kLongestBookName = 30;
constexpr double kMaskAlpha = 0.8;
// As long as the slide out, so on leaving the book is off the stage by the time the mask's fade
// ends and disposes of the screen.
constexpr double kMaskSeconds = 0.3;
/// The book waits above the stage for a moment, then drops to its place; it leaves as it came, faster.
constexpr double kSlideDelayMs = 100;
constexpr double kSlideInSeconds = 0.5;
constexpr double kSlideOutSeconds = 0.3;
constexpr uint32_t kInk = 0x421A04;
constexpr double kDoubleTapMs = 200;
constexpr double kLinkQuietMs = 100;
// As a share of the stage height, from the top: on a stage 1000 high, a touch above y 300 counts.
constexpr double kJumpZone = 0.3;
constexpr double kJumpSeconds = 1;
constexpr int kEnter = 13;
constexpr std::string_view kIndent = "\u3000\u3000";

/// A letter's page.
constexpr double kTextW = 560;
constexpr double kTextH = 808;
constexpr double kTextSize = 36;
constexpr double kTextLeading = 14;

const auto kMembers = defineClass<UIShowBook, Sprite>("kiv.UIShowBook")
                          .method("turnPage", &UIShowBook::turnPage)
                          .method("initCont", &UIShowBook::initCont)
                          .method("close", &UIShowBook::close);

}  // namespace

Ref<UIShowBook> UIShowBook::instance;

Ref<UIShowBook> UIShowBook::getInstance() {
    return Util::managedInstance(instance);
}

// Puts two full-width spaces before each line that has text. Blank lines stay as they are, so
// "a\n\nb" keeps an empty middle line.
std::string UIShowBook::indented(std::string_view text) {
    std::vector<std::string> lines = text::split(text, "\n");
    for (auto& line : lines) {
        if (!text::trim(line).empty()) line = std::string(kIndent) + line;
    }
    return text::join(lines, "\n");
}

// Opening.

Value UIShowBook::show(const Value& content) {
    if (isShowing() || isDispose()) return Value(this);
    // Absent and null content both become an empty string, which the name test below sends down
    // the letter path.
    srcCont_ = content.isPresent() && !content.isNull() ? content.toText() : "";
    // Stays up through loading. slideIn takes it down when the book is about to appear, and forget
    // does so if the screen goes before that.
    ZMaskLoading::getInstance()->show(kOverlay);
    // The page turns sound from it; the queue that brings the book and the layout brings it too.
    ZAssetManager::getInstance()->addLoad(kSoundLibrary, "sound");
    // A book name is short, not empty and unchanged by the pinyin conversion. A Chinese title
    // changes, so it is a letter. A short Latin text such as "hello" passes too and is first tried
    // as a file; if no book record comes back, it is opened as a letter.
    const bool isBookName = text::length(srcCont_) < kLongestBookName &&
                            PinYinUtil::toPinyin(srcCont_) == srcCont_ && !srcCont_.empty();
    if (!isBookName) {
        openLayout();
        return Value(this);
    }
    ZAssetManager::load(srcCont_ + std::string(kBookSuffix), "other", bind(&UIShowBook::bookLoaded));
    return Value(this);
}

void UIShowBook::bookLoaded(const Value& file) {
    // The screen may have been disposed while the file was loading.
    if (isDispose()) return;
    Value record = file;
    // If decoding fails, `record` is still the raw bytes, which the next test turns down as no
    // record.
    if (file.isBytes()) guardQuietly([&] { record = amf3::decode(file.peek<Bytes>()->view()); });
    // A book must bring either its pages in `arr` or their number in `len`. With `len` alone, the
    // pages are loaded from separate files later.
    if (record.isRecord() && (record.opt("arr").isList() || record.opt("len").isNumber())) {
        book_ = record;
        isBookFile_ = true;
        content_ = srcCont_ + std::string(kBookSuffix);
        // For the name "abc" this is "other/abc.zbook_pages".
        pageDir_ = "other/" + content_ + std::string(kPagesSuffix);
    }
    // Reached with or without a book. If isBookFile_ is still false, openLayout treats the content
    // as a letter.
    openLayout();
}

void UIShowBook::openLayout() {
    if (!isBookFile_) {
        Value text;
        // The item table's book sheet is installed with its keys in pinyin, as the drop packs are: a letter
        // asked for by its Chinese title is found under that name.
        guardQuietly([&] {
            text = ZAssetManager::getInstance()->readJson(
                Util::tablePath("zbook/" + PinYinUtil::toPinyin(srcCont_) + ".jobj"), true);
        });
        std::string body = srcCont_;
        // A text found in the table replaces the body. If there is none, the content itself is the
        // letter to be shown.
        if (text.isText()) {
            content_ = srcCont_;
            body = text.toText();
        }
        pageDir_ = "other/" + srcCont_ + ".jobj" + std::string(kPagesSuffix);
        const PageStyle style{.w = kTextW,
                              .h = kTextH,
                              .fontSize = kTextSize,
                              .bold = false,
                              .fontName = Util::defFontName,
                              .fontColor = kInk,
                              .lend = kTextLeading,
                              .letterSpacing = 0};
        const Value pages = Value::list();
        for (const std::string& page : HtmlPage::getTextFieldPageArr(indented(body), style)) pages.push(page);
        // The record repeats the measures the pages were cut with, because fillFace sets the text
        // from it. If the two differed, a page's text would no longer fit its face. With `arr`
        // filled, a letter then takes the same path as a book that carries its pages.
        book_ = Value::record({{"w", kTextW},
                               {"h", kTextH},
                               {"fontSize", kTextSize},
                               {"fontName", Util::defFontName},
                               {"b", false},
                               {"lend", kTextLeading},
                               {"arr", pages}});
    }
    muluNum_ = book_.opt("muluNum").toInt();
    open({.layout = std::string(kLayout),
          .maskAlpha = kMaskAlpha,
          .maskFadeSeconds = kMaskSeconds,
          .sendsClose = false,
          .isRegistered = false,
          .isSceneBound = true});
}

void UIShowBook::build() {
    ui()->name = "UIShowBook";
    zbook_ = ui()->child<ZBookClip>("zbook");
    ui()->onClick("close_btn_弹动", bind(&UIShowBook::close));
    for (const auto& [name, isForward] : {std::pair{"上一页热区", false}, {"下一页热区", true}}) {
        // The hot zones are optional, and a layout without them simply has no such areas to touch.
        const auto zone = ui()->optionalChild(name);
        if (!zone) continue;
        zone->setTouchable(true);
        const bool forward = isForward;
        zone->addEventListener(
            TouchEvent::TOUCH, Function([this, zone, forward](const Event& event) {
                if (!static_cast<const TouchEvent&>(event).getTouch(zone, TouchPhase::began)) return;
                if (forward) {
                    zbook_->next();
                } else {
                    zbook_->prev();
                }
            }));
    }
    bindJumpPanel();

    const Value pages = book_.opt("arr");
    const int count = pages.isList() ? pages.size() : book_.opt("len").toInt();
    // Added before the paper count and the page are set, so that faces asked for by those calls
    // are not missed.
    zbook_->addEventListener(ZFlipBook::EVENT_PAPER_INIT, bind(&UIShowBook::paperInitHandle));
    // At least one paper, even for a book without pages.
    zbook_->setMaxPaper(std::max(1, count));
    zbook_->setTouchable(true);
    zbook_->addEventListener(TouchEvent::TOUCH, Function([this](const Event& event) {
                                 const auto& touch = static_cast<const TouchEvent&>(event);
                                 if (touch.getTouch(zbook_, TouchPhase::began)) bookTouch(touch);
                             }));
    zbook_->setCurrPage(1);
    // A letter ends here: it keeps no reading place and makes no sound on turning.
    if (!isBookFile_) return;
    // Added after the opening on page 1, so that this first setting cannot overwrite the saved
    // place before it has been read.
    zbook_->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_END, bind(&UIShowBook::savePosition));
    zbook_->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_START,
                             Function([] { Util::playSound(kPageSound); }));
    // The callback holds the screen, so it can still be asked whether it was disposed by the time
    // the saved place arrives. Without a saved page, the book stays on page 1.
    const Ref<UIShowBook> self = this;
    SaveLogic::getInstance()->getObject(Key(content_), true, Function([self](const Value& saved) {
                                            if (self->isDispose() || !self->zbook_) return;
                                            if (saved.isRecord() && saved.opt("page").isPresent())
                                                self->zbook_->setCurrPage(saved["page"].toInt());
                                        }));
}

void UIShowBook::enter() {
    // Waits just above the stage, its own height up: a layout 900 high starts at y -900. The x is
    // already the final one.
    ui()->setPosition(restingPlace().x, -ui()->contentH());
    slideTimer_ = Timer::setTimeout(bind(&UIShowBook::slideIn), kSlideDelayMs);
}

void UIShowBook::slideIn() {
    // The timer has fired, so its id is forgotten and neither leave nor forget clears it again.
    slideTimer_ = 0;
    ZMaskLoading::getInstance()->close(kOverlay);
    Tween::cancel(slideTween_);
    slideTween_ =
        Tween::to(Value(ui()), kSlideInSeconds, {{"y", restingPlace().y}}, {.transition = "easeOutBack"});
}

void UIShowBook::leave() {
    setTouchable(false);
    // A book closed before its drop began would otherwise be pulled back in by the timer while it
    // is leaving.
    Timer::clear(std::exchange(slideTimer_, 0));
    Tween::cancel(slideTween_);
    slideTween_ =
        Tween::to(Value(ui()), kSlideOutSeconds, {{"y", -ui()->contentH()}}, {.transition = "easeOutBack"});
    // Without a mask to fade, the screen is disposed at once and the slide out is not waited for.
    if (!mask()) return dispose();
    Tween::stopAllOf(Value(mask()));
    playTween(
        Tween::to(Value(mask()), kMaskSeconds, {{"alpha", 0}}, {.onComplete = bind(&UIShowBook::dispose)}));
}

void UIShowBook::bindJumpPanel() {
    // The panel is optional. When jump_ is null, showJump does nothing, so the callers need no
    // test of their own.
    jump_ = ui()->optionalChild("跳转_mc");
    if (!jump_) return;
    const auto panel = jump_.as<ZClip>();
    if (const auto contents = findChild(jump_, "目录")) {
        contents->setTouchable(true);
        contents->addEventListener(
            TouchEvent::TOUCH, Function([this, contents](const Event& event) {
                if (!static_cast<const TouchEvent&>(event).getTouch(contents, TouchPhase::began)) return;
                zbook_->setCurrPage(1);
                showJump(false);
            }));
    }
    const Value area = panel ? panel->getCurrAreaById(Value("输入")) : Value();
    if (area.isPresent()) {
        const Rect box = areaRect(area);
        // A white ground for the input field. It is added first, so the field lies on top of it.
        const auto back = make<Quad>(box.width, box.height, 0xFFFFFF);
        back->setPosition(box.x, box.y);
        panel->addChild(back);
        input_ = make<ZEdit>();
        input_->setPosition(box.x, box.y);
        input_->setWidth(box.width);
        input_->setHeight(box.height);
        panel->addChild(input_);
        input_->input->addEventListener(KeyEvent::KEY_DOWN, bind(&UIShowBook::jumpKey));
    }
    // Starts transparent and out of the layout until showJump adds it. While it has no parent it
    // does not go with the layout, so forget disposes of it.
    jump_->setAlpha(0);
    jump_->removeFromParent();
}

// Pages.

void UIShowBook::paperInitHandle(const Event& event) {
    const auto face = event.data["zm"].as<Sprite>();
    const int index = event.data["i"].toInt();
    if (!face) return;
    const Value pages = book_.opt("arr");
    if (pages.isList()) {
        // The index counts from 0. A face past the last page, such as the back of the last sheet,
        // stays empty.
        if (index < pages.size()) fillFace(face, index, pages[index].toText());
        return;
    }
    // At least 1, which keeps the division below valid when the book gives no `fyNum`.
    const int perFile = std::max(1, book_.opt("fyNum").toInt());
    // Files count from 1, places within them from 0. With 10 pages to a file, index 23 gives
    // ceil(24 / 10) = 3 and place 23 - 20 = 3, so it is the fourth text of p_3.jobj. Index 19 is
    // the last one of p_2.jobj.
    const int file = static_cast<int>(std::ceil((index + 1) / static_cast<double>(perFile)));
    const int at = index - (file - 1) * perFile;
    // The callback holds both the screen and the face, so each can be tested for disposal when the
    // file comes late.
    const Ref<UIShowBook> self = this;
    const Ref<Sprite> target = face;
    ZAssetManager::load(fmt::format("p_{}.jobj", file), pageDir_,
                        Function([self, target, file, at, index](const Value& list) {
                            // Kept under the file's number, from which forget rebuilds the name to
                            // release.
                            self->pageFiles_[file] = list;
                            if (self->isDispose() || target->isDisposed() || !list.isList()) return;
                            if (at < list.size()) self->fillFace(target, index, list[at].toText());
                        }));
}

void UIShowBook::fillFace(const Ref<Sprite>& face, int index, const std::string& text) {
    const auto clip = face.as<ZClip>();
    const double width = book_.opt("w").numberOr(kTextW);
    const auto field =
        make<ZTextField>(text, book_.opt("fontSize").numberOr(kTextSize), kInk, width,
                         book_.opt("b").truthy(), book_.opt("fontName").toText(), RasterFilters{},
                         book_.opt("lend").numberOr(0), kNaN, true, Value(), kNaN, pageDir_, Value(this));
    if (clip) {
        if (const Value area = clip->getCurrAreaById(Value("文本")); area.isPresent()) {
            const Rect box = areaRect(area);
            // The text is laid out at the book's own width and then scaled as a whole, so its line
            // breaks do not depend on the layout. A width of 560 in an area of 280 gives 0.5.
            field->setScale(box.width / width);
            field->setPosition(box.x, box.y);
        }
    }
    // A face can be filled more than once. The earlier field is found by its name and disposed
    // first, or the two texts would lie over each other.
    if (const auto old = findChild(face, "文本_tf")) old->dispose();
    field->name = "文本_tf";
    face->addChild(field);
    setChildText(face, "页码_txt", fmt::format("{}/{}", index + 1, zbook_->maxPaper()));
}

// Runs after each page movement of a book file and stores the page under the file's name, where
// build looks for it at the next opening.
void UIShowBook::savePosition() {
    if (!zbook_) return;
    SaveLogic::getInstance()->saveObject(Key(content_), Value::record({{"page", zbook_->currPage()}}), true);
}

void UIShowBook::turnPage(int paper) {
    // Noted so that bookTouch can tell a touch on a link from a plain one. With a link followed at
    // 5000, a touch handled at 5050 does not open the jump panel.
    linkTime_ = Clock::now();
    if (zbook_) zbook_->setCurrPaper(paper + muluNum_);
}

void UIShowBook::initCont(const Value& xml, int paper) {
    // Uses the same offset as turnPage, so the printed number and the paper turned to agree: with
    // muluNum_ 4, paper 10 is written as "14页" and turns to 14.
    if (const auto node = xml.as<Xml>())
        node->appendChild(Xml::textRun(fmt::format("{}页", paper + muluNum_)));
}

// Touches, zoom and the jump panel.

void UIShowBook::bookTouch(const TouchEvent& touch) {
    // A touch on the book puts the panel away, even when it turns out to be the second half of a
    // double tap.
    if (isJumpShown_) showJump(false);
    const double now = Clock::now();
    if (now - clickTime_ < kDoubleTapMs) {
        // Reset so that a third quick tap starts a new pair. Taps at 1000 and 1150 make a double
        // tap, and one at 1250 counts as a first tap again.
        clickTime_ = 0;
        return doubleClick();
    }
    clickTime_ = now;
    const auto began = touch.getTouch(zbook_, TouchPhase::began);
    // The panel comes up just for a zoomed book file, near the top of the stage and not right
    // after a link. In the plain view such a tap merely counts towards a double tap.
    if (isScale_ && isBookFile_ && now - linkTime_ > kLinkQuietMs && began &&
        began->global.y < Util::stageH * kJumpZone)
        showJump(true);
}

void UIShowBook::showJump(bool isShown) {
    if (!jump_) return;
    isJumpShown_ = isShown;
    // A fade out still running would take the panel off the layout at its end, even though it is
    // being shown again.
    Tween::cancel(jumpTween_);
    // The input field does not rely on its parent's alpha: it is given the panel's value at each
    // step of the fade.
    const auto step = Function([this] {
        if (input_ && jump_) input_->setAlpha(jump_->alpha());
    });
    if (isShown) {
        ui()->addChild(jump_);
        jump_->setTouchable(true);
        jumpTween_ = Tween::to(Value(jump_), kJumpSeconds, {{"alpha", 1}}, {.onUpdate = step});
        return;
    }
    // Touches stop at once, while the panel needs another second to fade and is removed after
    // that.
    jump_->setTouchable(false);
    const Ref<DisplayObject> panel = jump_;
    jumpTween_ =
        Tween::to(Value(jump_), kJumpSeconds, {{"alpha", 0}},
                  {.onUpdate = step, .onComplete = Function([panel] { panel->removeFromParent(); })});
}

void UIShowBook::jumpKey(const Event& event) {
    if (static_cast<const KeyEvent&>(event).keyCode != kEnter || !input_) return;
    const std::string typed = input_->text();
    if (typed.empty()) return;
    const double page = Value(typed).toNumber();
    // Text that is not a number goes to paper 1. An empty field has already returned above,
    // leaving the panel open.
    zbook_->setCurrPaper(std::isnan(page) ? 1 : toInt(page));
    showJump(false);
}

void UIShowBook::doubleClick() {
    Tween::cancel(zoomTween_);
    if (isScale_) {
        isScale_ = false;
        zoomTween_ = kit::zoomBack(ui());
        return;
    }
    // Zooming in needs two open faces that both have a text area. isScale_ is set after these
    // tests, so a failed try does not make the next double tap zoom back.
    const auto faces = zbook_->getCurrPaperArr();
    if (faces.size() < 2) return;
    const auto left = faces[0].as<ZClip>();
    const auto right = faces[1].as<ZClip>();
    if (!left || !right) return;
    const Value leftArea = left->getCurrAreaById(Value("文本"));
    const Value rightArea = right->getCurrAreaById(Value("文本"));
    if (leftArea.isAbsent() || rightArea.isAbsent()) return;
    isScale_ = true;
    const Rect b = areaRect(rightArea);
    // The zoom runs from the left face's text box to the lower right corner of the right one's: a
    // box at x 40 and 500 wide gives a corner at x 540.
    zoomTween_ = kit::zoomOnFaces(ui(), left, areaRect(leftArea), right, {b.x + b.width, b.y + b.height},
                                  kit::kBelowText);
}

// Closing.

void UIShowBook::close() {
    if (isDispose()) return;
    // Sent before the leaving animation. The end of closing is announced separately in forget,
    // since the screen was opened with sendsClose off.
    dispatchEventWith(EVENT_CLOSE_START);
    kit::Screen::close();
}

void UIShowBook::forget() {
    ZMaskLoading::getInstance()->close(kOverlay);
    Tween::cancel(zoomTween_);
    Tween::cancel(jumpTween_);
    // Tweens and the timer are stopped here as well as in leave, because the screen can be
    // disposed without having left first.
    Tween::cancel(slideTween_);
    Timer::clear(std::exchange(slideTimer_, 0));
    const auto assets = ZAssetManager::getInstance();
    // Done for book files alone: for a letter, content_ does not name a loaded file.
    if (isBookFile_) guardQuietly([&] { assets->disposeLib(Value(content_), true); });
    for (const auto& [file, list] : pageFiles_) {
        // Guarded one by one, so that a page file that fails to be released does not keep the
        // others loaded.
        guardQuietly([&] { assets->disposeLib(Value(fmt::format("p_{}.jobj", file)), true); });
    }
    pageFiles_.clear();
    // While off the layout the panel has no parent to dispose of it. When it is shown, it goes
    // with the layout.
    if (jump_ && !jump_->parent()) jump_->dispose();
    Util::releaseInstance(instance, this);
    // Sent last, when the files and the shared instance have been let go, so listeners run after
    // the clean-up.
    dispatchEventWith(Util::EVENT_CLOSE);
}

}  // namespace quorin
