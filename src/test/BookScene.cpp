// The book test scene: one book in the book screen, which digit keys turn and a dropped text file replaces.

#include <cmath>

#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBook.h"
#include "game/text/HtmlPage.h"
#include "game/text/RichMarkup.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "runtime/codec/Xml.h"
#include "test/SceneKit.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/edit/ZEdit.h"

namespace quorin {
namespace {

using namespace SceneKit;

constexpr std::string_view kBook = "yingxiongzhi";
constexpr std::string_view kScreen = "UIBookBg.zmc";
constexpr uint32_t kInk = 0x421A04;
constexpr double kShowDelayMs = 100;
constexpr double kCoverAlpha = 0.8;
constexpr double kCoverSeconds = 0.3;

/// A book in the book screen (a display container, over a cover that dims what lies behind it).
class TestBook : public Sprite {
public:
    void construct() {
        cover_ = make<Quad>(1, 1, 0x000000);
        cover_->setAlpha(0);
        addChild(cover_);
        Timer::setTimeout(Function([self = Ref(this)] { self->show(); }), kShowDelayMs);
    }

    /// Always the hero's book, whatever it is given.
    void show(const Value& = nullptr) {
        bookFile_ = std::string(kBook) + ".zbook";
        queue(bookFile_, "other");
        queue(kScreen, "ui");
        loadAll([self = Ref(this)] { self->build(self->library(self->bookFile_)); });
    }

    void build(const Value& book) {
        book_ = book.isRecord() ? book : Value::record();
        if (book_.opt("lend").isAbsent()) book_.set("lend", 0);
        resDir_ = bookFile_.empty() ? std::string() : "other/" + bookFile_ + "_pages";
        if (!isListening_) {
            isListening_ = true;
            onKey([self = Ref(this)](const KeyEvent& event) { self->keyHandle(event.keyCode); });
        }
        cover_->setWidth(Util::stageW);
        cover_->setHeight(Util::stageH);
        Tween::to(Value(cover_), kCoverSeconds, {{"alpha", kCoverAlpha}});
        // The book screen's library shows the screen as its main clip.
        ui_ = make<ZUI>(SceneKit::library(kScreen));
        ui_->name = "UIBookBg";
        bindJump();
        zbook_ = findChild<ZBookClip>(ui_, "zbook");
        addChild(ui_);
        if (!parent()) shownUntilNextScene(this);
        Util::stage()->addChild(this);
        if (!zbook_) return;
        const Value pages = book_.opt("arr");
        zbook_->addEventListener(ZFlipBook::EVENT_PAPER_INIT, bind(&TestBook::paperInitHandle));
        zbook_->setMaxPaper(std::max(1, pages.isList() ? pages.size() : book_.opt("len").toInt()));
        zbook_->setCurrPage(1);
    }

    void turnPage(const Value& paper) {
        if (zbook_) zbook_->setCurrPaper(paper.toInt() + book_.opt("muluNum").toInt());
    }

    void initCont(const Value& xml, const Value& paper) {
        if (const auto element = xml.as<Xml>()) {
            element->appendChild(
                Xml::textRun(fmt::format("{}页", paper.toInt() + book_.opt("muluNum").toInt())));
        }
    }

    void hehe(const Value& a, const Value& b) { trace(fmt::format("{} {}", a.toText(), b.toText())); }

    /// A dropped text file becomes the book, paged for a width of 560.
    void dragInRet(const Value&, const Value& bytes, const Value&, const Value&, const Value&) {
        const auto data = bytes.as<Bytes>();
        if (!data) return;
        const std::string content = text::replaceAll(data->data, "\r\n\r\n", "\n\n");
        PageStyle style;
        style.w = 560;
        style.h = 808;
        style.fontSize = 36;
        style.fontName = "微软雅黑";
        style.bold = false;
        style.fontColor = kInk;
        style.lend = 14;
        const Value pages = Value::list();
        for (const std::string& page : HtmlPage::getTextFieldPageArr(content, style)) pages.push(page);
        const Value book = Value::record({{"w", 560},
                                          {"h", 808},
                                          {"fontSize", 36},
                                          {"fontName", "微软雅黑"},
                                          {"b", false},
                                          {"lend", 14},
                                          {"arr", pages}});
        bookFile_.clear();
        if (ui_) ui_->dispose();
        queue(kScreen, "ui");
        loadAll([self = Ref(this), book] { self->build(book); });
    }

    const Value dragFilters = Value::list({"txt"});

private:
    Value library(const std::string& name) const { return SceneKit::library(name); }

    void bindJump() {
        const auto jump = findChild<ZClip>(ui_, "跳转_mc");
        if (!jump) return;
        if (const auto contents = findChild(jump, "目录")) {
            contents->setTouchable(true);
            contents->addEventListener(
                TouchEvent::TOUCH, Function([self = Ref(this), contents](const Event& event) {
                    if (!static_cast<const TouchEvent&>(event).getTouch(contents, TouchPhase::began)) {
                        return;
                    }
                    if (self->zbook_) self->zbook_->setCurrPage(1);
                }));
        }
        const Value areas = jump->getCurrArea();
        if (!areas.isList() || areas.size() == 0) return;
        const Rect box = areaRect(areas[0]);
        const auto back = make<Quad>(box.width, box.height, 0xFFFFFF);
        back->setPosition(box.x, box.y);
        jump->addChild(back);
        const auto input = make<ZEdit>();
        input->setPosition(box.x, box.y);
        input->setWidth(box.width);
        input->setHeight(box.height);
        jump->addChild(input);
        input->input->addEventListener(KeyEvent::KEY_DOWN, Function([self = Ref(this)](const Event& event) {
                                           self->keyHandle(static_cast<const KeyEvent&>(event).keyCode);
                                       }));
    }

    void keyHandle(int code) {
        if (code >= '0' && code <= '9' && zbook_) zbook_->setCurrPage(code - '0');
    }

    void paperInitHandle(const Event& event) {
        const auto face = event.data["zm"].as<Sprite>();
        const int index = event.data["i"].toInt();
        if (!face) return;
        const Value pages = book_.opt("arr");
        if (pages.isList()) {
            if (index < pages.size()) fill(face, index, pages[index].toText());
            return;
        }
        const int perFile = std::max(1, book_.opt("fyNum").toInt());
        const int file = static_cast<int>(std::ceil((index + 1) / static_cast<double>(perFile)));
        const int at = index - (file - 1) * perFile;
        ZAssetManager::load(fmt::format("p_{}.jobj", file), resDir_,
                            Function([self = Ref(this), face, index, at](const Value& list) {
                                self->pageFiles_.push(list);
                                if (face->isDisposed() || !list.isList() || at >= list.size()) return;
                                self->fill(face, index, list[at].toText());
                            }));
    }

    void fill(const Ref<Sprite>& face, int index, const std::string& text) {
        const double width = book_.opt("w").toNumber();
        const auto field =
            make<ZTextField>(text, book_.opt("fontSize").toNumber(), kInk, width, book_.opt("b").truthy(),
                             book_.opt("fontName").toText(), RasterFilters{}, book_.opt("lend").toNumber(),
                             kNaN, true, Value(), kNaN, resDir_, Value(this));
        if (const auto clip = face.as<ZClip>()) {
            if (const Value area = clip->getCurrAreaById(Value("文本")); area.isPresent()) {
                const Rect box = areaRect(area);
                field->setScale(box.width / width);
                field->setPosition(box.x, box.y);
            }
        }
        face->addChild(field);
        setChildText(face, "页码_txt", fmt::format("{}/{}", index + 1, zbook_->maxPaper()));
    }

    Ref<Quad> cover_;
    Ref<ZUI> ui_;
    Ref<ZBookClip> zbook_;
    Value book_;
    std::string bookFile_;
    std::string resDir_;
    /// Every page file read stays for the scene's life.
    const Value pageFiles_ = Value::list();
    bool isListening_ = false;
};

const auto kClass = defineClass<TestBook, Sprite>("test.TestBook")
                        .constructor<>()
                        .method("show", &TestBook::show, {nullptr})
                        .method("turnPage", &TestBook::turnPage)
                        .method("initCont", &TestBook::initCont)
                        .method("hehe", &TestBook::hehe)
                        .method("dragInRet", &TestBook::dragInRet)
                        .field("dragFilters", &TestBook::dragFilters);

}  // namespace
}  // namespace quorin
