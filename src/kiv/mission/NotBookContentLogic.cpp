/*
 * Cuts a text into page-sized pieces and lays them on a flip book. show() has init() clear the
 * previous text, writes the first piece straight onto the right face of spread 3, keeps the others
 * in contArr_ and adds blank sheets for them. Those blank faces get their text only when a turn
 * towards them starts. The start of a turn fades both arrows out and its end decides which come
 * back, with t1_ serving prev_ and t2_ serving next_ throughout. dispose() has to run, since the
 * listeners sit on the book and the arrows.
 */
#include "kiv/mission/NotBookContentLogic.h"

#include <cmath>

#include "flipbook/Paper.h"
#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBook.h"
#include "game/text/HtmlPage.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "kiv/mission/UIShowMission.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr double kFontSize = 42;
constexpr uint32_t kInk = 0x421A04;
constexpr double kArrowSeconds = 0.2;
constexpr double kShowSeconds = 0.5;
/// The book's own sheets; the third closes the notebook's spread.
constexpr int kOwnSheets = 3;
constexpr int kNotebookPage = 3;
constexpr std::string_view kField = "内容";

}  // namespace

void NotBookContentLogic::construct(const Ref<UIShowMission>& usm) {
    // A plain pointer, because the screen holds this object in its nbc_ and a Ref back would close
    // a cycle.
    usm_ = usm.get();
    zbook_ = usm->zbook;
    next_ = usm->next;
    prev_ = usm->prev;
    if (const auto pages = zbook_->getChildByName(UIShowMission::kNotebook)) {
        rzm_ = findChild<ZClip>(pages, "right");
        lzm_ = findChild<ZClip>(pages, "left");
    }
    if (rzm_) {
        const Rect co = areaRect(rzm_->getCurrAreaById(Value("内容")));
        coX_ = co.x;
        coY_ = co.y;
        coW_ = co.width;
        coH_ = co.height;
    }
    // Has to follow the reading of the area: pageField() takes position and wrap width from coX_,
    // coY_ and coW_.
    rzmTF_ = pageField("");
    if (rzm_) rzm_->addChild(rzmTF_);
    zbook_->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_END, bind(&NotBookContentLogic::pageMoveEndHandle));
    zbook_->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_START,
                             bind(&NotBookContentLogic::pageMoveStartHandle));
    for (const auto& [arrow, isForward] : {std::pair{next_, true}, {prev_, false}}) {
        if (!arrow) continue;
        // The pairs die with the loop while the listener lives on, so it captures copies. The
        // captured self also keeps this object alive until dispose() takes the listener off the
        // arrow.
        const auto self = Ref<NotBookContentLogic>(this);
        const auto target = arrow;
        const bool forward = isForward;
        arrow->addEventListener(TouchEvent::TOUCH, Function([self, target, forward](const Event& event) {
                                    const auto& touch = static_cast<const TouchEvent&>(event);
                                    if (touch.getTouch(target, TouchPhase::began))
                                        self->arrowTouch(target, forward);
                                }));
    }
}

void NotBookContentLogic::dispose() {
    Tween::cancel(t1_);
    Tween::cancel(t2_);
    if (zbook_) {
        zbook_->removeEventListener(ZFlipBook::EVENT_PAGE_MOVIE_END,
                                    bind(&NotBookContentLogic::pageMoveEndHandle));
        zbook_->removeEventListener(ZFlipBook::EVENT_PAGE_MOVIE_START,
                                    bind(&NotBookContentLogic::pageMoveStartHandle));
    }
    // The closures from construct() were not kept, so they are removed by event type.
    for (const auto& arrow : {next_, prev_}) {
        if (arrow) arrow->removeEventListeners(TouchEvent::TOUCH);
    }
    Object::dispose();
}

Ref<ZTextField> NotBookContentLogic::pageField(const std::string& text) const {
    const auto field =
        make<ZTextField>(text, kFontSize, kInk, coW_, false, Util::defFontName, RasterFilters{}, 0);
    field->setPosition(coX_, coY_);
    return field;
}

void NotBookContentLogic::show(const std::string& str) {
    init();
    auto cached = contentCatch_.find(str);
    // The text alone can be the key, because the area and the font stay fixed once construct() has
    // run.
    if (cached == contentCatch_.end()) {
        const PageStyle style{.w = coW_,
                              .h = coH_,
                              .fontSize = kFontSize,
                              .bold = false,
                              .fontName = Util::defFontName,
                              .fontColor = kInk,
                              .lend = 0,
                              .letterSpacing = 0};
        cached = contentCatch_.emplace(str, HtmlPage::getTextFieldPageArr(str, style)).first;
    }
    // A copy, so that the kept pages stay whole.
    contArr_ = cached->second;
    if (contArr_.empty()) return;
    rzmTF_->setText(contArr_.front());
    contArr_.erase(contArr_.begin());
    if (contArr_.empty() || !rzm_ || !lzm_) return;
    // Rounded up so that an odd piece still gets a sheet: a text of 4 pieces leaves 3 here, and
    // ceil(3 / 2.0) gives 2 sheets. Dividing by 2 as an integer would give 1.
    const int sheets = static_cast<int>(std::ceil(contArr_.size() / 2.0));
    for (int i = 0; i < sheets; ++i) {
        zbook_->addPaper(make<ZClip>(rzm_->libObj(), rzm_->mcName()),
                         make<ZClip>(lzm_->libObj(), lzm_->mcName()));
    }
    // With the notebook already open no turn follows that would bring the arrow back, so it is
    // shown here. Cancelling t2_ stops the fade-out that init() has just begun.
    if (zbook_->currPage() >= kNotebookPage && next_) {
        next_->setVisible(true);
        next_->setTouchable(true);
        Tween::cancel(t2_);
        t2_ = Tween::to(Value(next_), kShowSeconds, {{"alpha", 1}});
    }
}

void NotBookContentLogic::init() {
    rzmTF_->setText("");
    const auto sheets = zbook_->getPageContent();
    // Spread 4 has the back of the book's own third sheet as its left face. That sheet is kept, so
    // the text written there must be removed on its own, or the next text would find the face
    // filled and leave it.
    if (static_cast<int>(sheets.size()) >= kOwnSheets) {
        if (const auto back = sheets[kOwnSheets - 1]->getPageB()) {
            if (const auto field = findChild(back, kField)) field->dispose();
        }
    }
    // Runs from the last sheet down, so no sheet is taken out while an added one still lies behind
    // it.
    for (int i = static_cast<int>(sheets.size()) - 1; i >= kOwnSheets; --i) zbook_->disposePage(sheets[i]);
    fadeArrows(0, kArrowSeconds);
}

// Touch goes off at once, not at the end of the fade, so a fading arrow cannot start another turn.
void NotBookContentLogic::fadeArrows(double alpha, double seconds) {
    for (const auto& arrow : {next_, prev_}) {
        if (arrow) arrow->setTouchable(false);
    }
    Tween::cancel(t1_);
    Tween::cancel(t2_);
    if (prev_) t1_ = Tween::to(Value(prev_), seconds, {{"alpha", alpha}});
    if (next_) t2_ = Tween::to(Value(next_), seconds, {{"alpha", alpha}});
}

void NotBookContentLogic::pageMoveStartHandle(const Event& event) {
    const int page = event.data.toInt();
    fadeArrows(0, kArrowSeconds);
    if (page > kNotebookPage) {
        guardQuietly([&] {
            // Spread 4 takes entries 0 and 1 of contArr_, spread 5 entries 2 and 3: (5 - 4) * 2 =
            // 2. The first piece is not counted, as it stands on spread 3.
            const size_t i = static_cast<size_t>(page - 4) * 2;
            const auto faces = zbook_->getPapers(page);
            for (size_t side = 0; side < faces.size() && side < 2; ++side) {
                const auto face = faces[side].as<Sprite>();
                // A face visited before keeps its field, and the last face stays blank when the
                // pieces run out.
                if (!face || findChild(face, kField) || i + side >= contArr_.size()) continue;
                const auto field = pageField(contArr_[i + side]);
                field->name = std::string(kField);
                face->addChild(field);
            }
        });
    }
    if (page < kNotebookPage) {
        for (const auto& arrow : {next_, prev_}) {
            if (arrow) arrow->setTouchable(false);
        }
    }
}

// Takes the tween by reference so that the member belonging to this arrow, t1_ or t2_, is
// cancelled and then replaced.
void NotBookContentLogic::showArrow(const Ref<DisplayObject>& arrow, Ref<Tween>& tween, bool isShown) {
    if (!arrow) return;
    arrow->setVisible(isShown);
    arrow->setTouchable(isShown);
    Tween::cancel(tween);
    if (isShown) tween = Tween::to(Value(arrow), kArrowSeconds, {{"alpha", 1}});
}

void NotBookContentLogic::pageMoveEndHandle(const Event& event) {
    const int page = event.data.toInt();
    if (page >= kNotebookPage) {
        // With 5 sheets, prev_ shows on spreads 4 and 5 and next_ on 3 and 4. Spread 3 has no way
        // back here, so these arrows stay within the notebook.
        showArrow(prev_, t1_, page > kNotebookPage);
        showArrow(next_, t2_, page < static_cast<int>(zbook_->getPageContent().size()));
        return;
    }
    for (const auto& arrow : {next_, prev_}) {
        if (arrow) arrow->setVisible(false);
    }
}

void NotBookContentLogic::arrowTouch(const Ref<DisplayObject>& arrow, bool isForward) {
    // Blocks a second touch before the turn begins; showArrow() makes the arrow touchable again
    // when the turn ends.
    arrow->setTouchable(false);
    if (isForward) {
        zbook_->next();
    } else {
        zbook_->prev();
    }
}

}  // namespace quorin
