/*
 * Opens the soul book over a dimmed scene, fills its faces as they come into view and takes it
 * down again. show() dims the screen and loads the library, loadRet() builds the book and turns it
 * to the requested soul, and the paper events then lead through fillFace() to a cell grid on even
 * face indexes and the content page on odd ones. close() plays the way out, whose end runs
 * dispose(), after which getInstance() makes a new book. isClosing_ and isDispose_ decide what a
 * late load or call may still do.
 */
#include "ui/book/Handbook.h"

#include <cmath>

#include <fmt/format.h>

#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBook.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "logic/rules/Presentation.h"
#include "logic/rules/UIState.h"
#include "platform/display/Quad.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/UIBag.h"
#include "ui/book/HandbookIco.h"

namespace quorin {

namespace {

constexpr double kMaskAlpha = 0.5;
constexpr double kMaskSeconds = 0.5;
constexpr double kEnterDelaySeconds = 0.5;
constexpr double kEnterSeconds = 1;
constexpr double kCloseSeconds = 1;
/// The layout comes down from this far above its place, and goes back up as far.
constexpr double kLift = 100;
constexpr int kColumns = 4;
constexpr int kRows = 5;
constexpr double kCellScale = 0.9;
constexpr std::string_view kGridName = "icoContSp";

const auto kClass = defineClass<Handbook, EventDispatcher>("ui.Handbook").staticProperty("instance", [] {
    return Handbook::instance;
});

/// The number after "b_", or none.
std::optional<int> soulNumber(const MaybeText& id) {
    // Text that is no number, infinities and numbers below 1 give none, so "b_0" opens the first
    // spread just as a missing id does; a fraction is cut, "b_7.9" to 7.
    if (!id) return {};
    const std::string_view text = *id;
    if (!text.starts_with("b_")) return {};
    const double number = Value(Text(text.substr(2))).toNumber();
    if (!std::isfinite(number) || number < 1) return {};
    return static_cast<int>(number);
}

}  // namespace

Ref<Handbook> Handbook::instance;

Ref<Handbook> Handbook::getInstance() {
    if (!instance) instance = make<Handbook>();
    return instance;
}

void Handbook::construct() {
    Util::addTurnStageDispose(Value(this));
}

double Handbook::getExpendFromLV(int lv) {
    // Level 0 is priced as level 1. The price rises in a straight line: level 1 costs 10, level 2
    // costs 59.9 rounded up to 60, level 51 costs 2505.
    const double level = lv == 0 ? 1 : lv;
    return std::ceil((level - 1) / 100 * 4990 + 10);
}

int Handbook::getLvFromExp(double exp) {
    const Value info = RoleInfo::getInstance()->getLevelInfoFromExp(std::isnan(exp) ? 0 : exp);
    return info.isRecord() ? info["lv"].toInt() : 1;
}

// ---- Opening and closing ----

void Handbook::show(const MaybeText& id, int type) {
    // A book on its way out is not brought back: it is disposed at once, which clears `instance`,
    // so getInstance() makes a new one for the request.
    if (isClosing_ && !isDispose_) {
        dispose();
        getInstance()->show(id, type);
        return;
    }
    currShowID = id;
    showType = type;
    if (!mask_) {
        mask_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        mask_->setAlpha(0);
    }
    // The mask goes up before the library has loaded, so it already takes the taps meant for the
    // scene while the book is on its way.
    mask_->setTouchable(true);
    Util::root()->addChild(mask_);
    Tween::cancel(maskTween_);
    maskTween_ = Tween::to(Value(mask_), kMaskSeconds, {{"alpha", kMaskAlpha}});
    ZAssetManager::load("Handbook.zmc", "ui", bind(&Handbook::loadRet));
}

void Handbook::loadRet(const Value& libObj) {
    if (isDispose_) return;
    if (libObj.isAbsent()) {
        // Nothing may be left dimming the screen with no way to close it.
        dispatchEventWith(Util::EVENT_CLOSE);
        return dispose();
    }
    // When show() is called on an open book and close() follows before the load ends, the closing
    // tween is still running here; left alone, its end would dispose the book built below.
    Tween::cancel(uiTween_);
    Tween::cancel(maskTween_);
    isClosing_ = false;
    maskTween_ = Tween::to(Value(mask_), kMaskSeconds, {{"alpha", kMaskAlpha}});
    if (ui) ui->dispose();
    // The cached faces and contPageObj hold clips of the book just disposed. With contPageObj
    // empty, a soul chosen before the new right face exists waits in pendingSoul_.
    pageCache_.clear();
    contPageObj = Value();
    ui = make<ZUI>(libObj);
    ui->setTouchable(true);
    Util::root()->addChild(ui);
    holdTop(true);

    if (const auto zbook = book()) {
        zbook->addEventListener(ZFlipBook::EVENT_PAPER_INIT, bind(&Handbook::paperInitHandle));
        zbook->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_START, bind(&Handbook::moveStartHandle));
        zbook->setMaxPaper(kFaces);
        guardQuietly([&] {
            const auto number = soulNumber(currShowID);
            // A spread has twenty cells and takes two papers: b_20 gives spread 1 and paper 1,
            // b_21 gives spread 2 and paper 3.
            const int spread = number ? static_cast<int>(std::ceil(*number / double(kCellsPerFace))) : 1;
            zbook->setCurrPaper((spread - 1) * 2 + 1);
        });
    }

    const double restY = ui->y();
    ui->setAlpha(0);
    ui->setY(restY - kLift * Util::powerScale);
    uiTween_ = Tween::to(
        Value(ui), kEnterSeconds, {{"alpha", 1}, {"y", restY}},
        {.transition = "easeOutBack", .delay = kEnterDelaySeconds, .onComplete = bind(&Handbook::showEnd)});
    ui->onClick("close_btn_弹动", bind(&Handbook::close));
}

void Handbook::showEnd() {
    dispatchEventWith(EVENT_SHOW_COMPLETE);
}

void Handbook::close() {
    if (isClosing_ || isDispose_) return;
    // Set before EVENT_CLOSE goes out, so a listener that calls close() again changes nothing, and
    // one that calls show() gets a new book.
    isClosing_ = true;
    Tween::cancel(maskTween_);
    if (mask_) {
        // The dim fades out over the scene, which takes the taps from now on.
        mask_->setTouchable(false);
        maskTween_ = Tween::to(Value(mask_), kCloseSeconds, {{"alpha", 0}});
    }
    if (ui) {
        ui->setTouchable(false);
        Tween::cancel(uiTween_);
        uiTween_ =
            Tween::to(Value(ui), kCloseSeconds, {{"alpha", 0}, {"y", ui->y() - kLift * Util::powerScale}},
                      {.transition = "easeOutBack", .onComplete = bind(&Handbook::dispose)});
    }
    holdTop(false);
    dispatchEventWith(Util::EVENT_CLOSE);
    // Without a ui there is no tween whose end would dispose the book, as when it is closed while
    // still loading.
    if (!ui) dispose();
}

void Handbook::holdTop(bool b) {
    // Repeated calls with the same value do nothing, so the top mode is let go once although both
    // close() and dispose() release it.
    if (b == isHoldingTop_) return;
    isHoldingTop_ = b;
    if (b) {
        // The HUD may come only after the book, as when a talk that opened it ends, and then it would stand
        // over the book's buttons: each change of the UI's state takes the top mode again.
        GameUtil::addUIStateModifyListener(bind(&Handbook::uiStateHandle));
        takeTop();
        return;
    }
    GameUtil::removeUIStateModifyListener(bind(&Handbook::uiStateHandle));
    if (Util::plugin("uiShowTop")) guardQuietly([&] { Util::callPlugin("uiShowTop", false, Value(this)); });
}

void Handbook::uiStateHandle() {
    // The HUD of the new state is made after this listener hears of it.
    ZSetTimeout::setTimeout(bind(&Handbook::takeTop), 0);
}

void Handbook::takeTop() {
    // A delayed call may arrive after the hold has ended or the book is gone, so both are checked
    // again here.
    if (!isHoldingTop_ || isDispose_ || !Util::plugin("uiShowTop")) return;
    guardQuietly([&] { Util::callPlugin("uiShowTop", true, Value(this)); });
}

void Handbook::dispose() {
    if (isDispose_) return;
    isDispose_ = true;
    Util::removeTurnStageDispose(Value(this));
    Tween::cancel(maskTween_);
    Tween::cancel(uiTween_);
    Tween::cancel(itemsTween_);
    Timer::clear(std::exchange(refillTimer_, 0));
    if (isListeningItems_) {
        RoleInfo::getInstance()->removeEventListener(RoleInfo::EVENT_MODIFY_PROP,
                                                     bind(&Handbook::itemsChanged));
        isListeningItems_ = false;
    }
    resetItemHooks();
    holdTop(false);
    // itemsPanel_ is listed apart from ui because takeItemsPanel() has taken it off its face.
    for (const Ref<DisplayObject>& shown :
         {mask_.as<DisplayObject>(), itemsPanel_.as<DisplayObject>(), ui.as<DisplayObject>()}) {
        if (!shown) continue;
        shown->removeFromParent();
        shown->dispose();
    }
    pageCache_.clear();
    if (instance == this) instance = nullptr;
    dispatchEventWith(Util::EVENT_DISPOSE);
    EventDispatcher::dispose();
}

Ref<ZBookClip> Handbook::book() const {
    return ui ? findChild<ZBookClip>(ui, "zbook") : nullptr;
}

// ---- Faces ----

void Handbook::paperInitHandle(const Event& event) {
    const int index = event.data["i"].toInt();
    pageCache_[index] = event.data;
    const auto zbook = book();
    // currPage() counts spreads from 1: on spread 3 the faces in view are 4 and 5. Faces of other
    // spreads stay in the cache until moveStartHandle() reaches them.
    const int shownLeft = (zbook->currPage() - 1) * 2;
    if (index == shownLeft || index == shownLeft + 1) fillFace(index);
}

void Handbook::moveStartHandle(const Event& event) {
    const int left = (event.data.toInt() - 1) * 2;
    for (const int index : {left, left + 1}) {
        if (pageCache_.contains(index)) fillFace(index);
    }
}

void Handbook::fillFace(int index) {
    const Value& page = pageCache_[index];
    const auto face = page["zm"].as<ZClip>();
    if (!face) return;
    if (findChild(face, "页码_txt")) setChildText(face, "页码_txt", fmt::format("{}/{}", index + 1, kFaces));
    if (index % 2 == 1) {
        contPageObj = page;
        if (const auto content = findChild(face, "内容")) content->setVisible(false);
        // A soul chosen before this face existed has waited here; contPageObj is set above, so
        // showContent() now finds its page.
        if (const Value pending = std::exchange(pendingSoul_, Value()); pending.isRecord())
            showContent(pending);
        return;
    }
    buildGrid(face, index);
}

void Handbook::buildGrid(const Ref<ZClip>& face, int index) {
    leftFace_ = face;
    takeItemsPanel(face);
    if (face->getChildByName(kGridName)) return;

    const auto grid = face->addNew<Sprite>();
    grid->name = kGridName;
    const Rect area = areaRect(face->getCurrAreaById("文本"));
    const int spread = index / 2;
    Point step;
    Point at{area.x, area.y};
    for (int k = 0; k < kCellsPerFace; ++k) {
        guardQuietly([&] {
            const auto cell = make<HandbookIco>(ui->libObj(), "ico");
            cell->setScale(kCellScale);
            // Face 4 is spread 2 here, counted from 0, and gets the cells 41 to 60.
            cell->setIcoIndex(spread * kCellsPerFace + k + 1);
            const double cellW = cell->width();
            const double cellH = cell->height();
            if (k == 0) {
                // The space left by the cells is split into equal gaps. With an area 430 wide and
                // cells of 100, the gap is 30 / 3 = 10 and the step 110, so the fourth cell ends
                // at 430.
                step = {(area.width - kColumns * cellW) / (kColumns - 1) + cellW,
                        (area.height - kRows * cellH) / (kRows - 1) + cellH};
            }
            cell->setPosition(at.x + std::floor(cellW / 2), at.y + std::floor(cellH / 2));
            grid->addChild(cell);
            cellBuilt(cell);
        });
        at.x += step.x;
        if ((k + 1) % kColumns == 0) {
            at.x = area.x;
            at.y += step.y;
        }
    }
}

void Handbook::cellBuilt(const Ref<HandbookIco>& cell) {
    if (!currShowID || cell->soulId() != *currShowID) return;
    // Forgotten before the click and the event, so the request is met once and grids built later
    // do not select again.
    currShowID = {};
    if (showType == kHighlight) {
        cell->click();
        cell->showEffect();
    } else if (showType == kBrowse) {
        cell->click();
    }
    // Announced whatever the mode, also in those that click nothing, such as kSelectOnly.
    dispatchEventWith(EVENT_SELECT_ICO, false, Value(cell));
}

void Handbook::takeItemsPanel(const Ref<ZClip>& face) {
    const auto panel = findChild<ZClip>(face, "道具");
    if (!panel) return;
    // A left face can bring its own panel; the first is kept for the whole book, and later ones
    // are thrown away while it lives.
    if (itemsPanel_ && !itemsPanel_->isDispose()) {
        panel->removeFromParent();
        panel->dispose();
        return;
    }
    itemsPanel_ = panel;
    panel->setAlpha(0);
    guard("Util.pluginObj.newUIBag:", [&] {
        bag_ = Util::callPlugin("newUIBag").as<UIBag>();
        if (!bag_) return;
        bag_->name = "uiBag";
        const Rect area = areaRect(panel->getCurrAreaById("内容"));
        bag_->setPosition(area.x, area.y);
        bag_->setWidth(area.width);
        bag_->setHeight(area.height);
        panel->addChild(bag_);
    });
    if (const auto closeButton = findChild(panel, "close_btn_弹动"))
        closeButton->addEventListener("EVENT_CLICK", bind(&Handbook::closeItems));
    panel->removeFromParent();
}

}  // namespace quorin
