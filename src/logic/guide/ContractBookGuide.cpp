#include "logic/guide/ContractBookGuide.h"

#include "game/talk/TalkBubbleLogic.h"
#include "logic/mission/MissionLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Sprite.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/book/Handbook.h"
#include "ui/book/HandbookIco.h"

namespace quorin {
namespace {

constexpr Key kHook = "initPropDisplay";
constexpr std::string_view kBookItem = "契约之书";
/// The mission whose record names the partner of the guides.
constexpr std::string_view kTamingMission = "首次收服";
constexpr std::string_view kBagText = "点击这里打开背包";
constexpr std::string_view kBookText = "点击契约之书";
/// The bubble stands this far, in design units, above the bag button.
constexpr double kBagRaise = 50;
/// Wall clock: the bag and the contract book hold the game clock while they are open.
constexpr double kCellShowMs = 500;
/// The faded HUD comes back in this long, as it does when a talk ends.
constexpr double kHudShowSeconds = 0.5;

// The steps.
constexpr int kBag = 0;
constexpr int kBookCell = 1;
constexpr int kIcon = 2;

std::string guidePartner() {
    const Value record = MissionLogic::getInstance()->getCurrMission(std::string(kTamingMission));
    const Value named = record.opt("mstr");
    if (named.isPresent() && !named.isNull() && !named.toText().empty()) return named.toText();
    return std::string(ContractBookGuide::kDefaultPartner);
}

/// The talk that starts a guide holds the player, and the hold has faded the map HUD out, so that the bubble
/// would point at a bag button that is not there to be seen. It comes back into view, still deaf to touches
/// as the hold left it; the guard takes the tap, and the end of the hold gives the HUD its touches back.
void reveal(const Ref<DisplayObject>& button) {
    for (Ref<DisplayObject> d = button; d && d != Util::root(); d = d->parent()) {
        if (d->alpha() < 1) Tween::to(Value(d), kHudShowSeconds, {{"alpha", 1}});
    }
}

}  // namespace

void ContractBookGuide::construct() {
    sendsClose_ = false;
    partner = guidePartner();
    layGuard();
    prepare();
    loadLibrary();
    Util::addTurnStageDispose(Value(this));
}

void ContractBookGuide::libraryArrived() {
    if (!Util::plugin("getBagDisplay")) return giveUp("ContractBookGuide: no map HUD");
    // Answered at once when the map HUD is there, else when it is next built.
    waitFor("ContractBookGuide: the map HUD's bag button");
    Util::callPlugin("getBagDisplay", bind(&ContractBookGuide::bagButton));
}

void ContractBookGuide::bagButton(const Value& button) {
    if (isDispose || index != kBag) return;
    stopWaiting();
    raiseGuard();
    clickD = button.as<DisplayObject>();
    if (!clickD) return giveUp("ContractBookGuide: the map HUD has no bag button");
    reveal(clickD);
    // The words of the line that started the lesson have been read; its bubble leaves the lesson's alone.
    TalkBubbleLogic::hiddenAll();
    const Point top = topLeftOf(clickD);
    showBubble(kRightBubble, Value(kBagText), {top.x, top.y - kBagRaise * Util::powerScale});
}

void ContractBookGuide::point(std::string_view symbol, std::string_view text, bool isCentre) {
    if (!clickD)
        return giveUp(std::string("ContractBookGuide: nothing to point at for \"") + std::string(text) +
                      "\"");
    showBubble(symbol, Value(text), isCentre ? centreOf(clickD) : topLeftOf(clickD));
    // A screen tells that it is ready before it lies on the display root, so the guard is raised once more
    // whenever a step shows.
    raiseGuard();
}

void ContractBookGuide::hit() {
    switch (index) {
        case kBag: return openBag();
        case kBookCell: return openBook();
        case kIcon: return tapIcon();
        default: return laterHit();
    }
}

void ContractBookGuide::openBag() {
    forgetStep();
    index = kBookCell;
    waitFor("ContractBookGuide: the contract book in the bag");
    const auto bag = [&] {
        guardQuietly([&] { Util::callPlugin("showBag", bind(&ContractBookGuide::bagShown)); });
    };
    if (opensBagFirst()) {
        bag();
        installHook();
    } else {
        installHook();
        bag();
    }
}

void ContractBookGuide::bagShown() {
    // The bag lies above the guard now.
    raiseGuard();
}

void ContractBookGuide::installHook() {
    guardQuietly([&] {
        Util::pluginObj.set(kHook, bind(&ContractBookGuide::propDisplay));
        hasHook_ = true;
    });
}

void ContractBookGuide::removeHook() {
    if (!std::exchange(hasHook_, false)) return;
    if (Util::plugin(kHook) == bind(&ContractBookGuide::propDisplay)) Util::pluginObj.remove(kHook);
}

void ContractBookGuide::propDisplay(const Value& cell) {
    if (isDispose) return;
    if (const auto display = cell.as<DisplayObject>()) itemCell(display);
}

void ContractBookGuide::itemCell(const Ref<DisplayObject>& cell) {
    if (index != kBookCell || cell->name != kBookItem || clickD) return;
    stopWaiting();
    raiseGuard();
    clickD = cell;
    removeHook();
    Timer::setTimeout(Function([self = Ref(this)] {
                          if (!self->isDispose) self->point(kLeftBubble, kBookText, true);
                      }),
                      kCellShowMs);
}

void ContractBookGuide::openBook() {
    forgetStep();
    index = kIcon;
    isShowFin = false;
    book_ = Handbook::getInstance();
    book_->addEventListener(Handbook::EVENT_SHOW_COMPLETE, bind(&ContractBookGuide::bookShown));
    book_->addEventListener(Handbook::EVENT_SELECT_ICO, bind(&ContractBookGuide::iconSelected));
    waitFor("ContractBookGuide: the partner's icon in the contract book");
    // Nothing is tapped; the book only tells of the partner's icon.
    book_->show(partner, Handbook::kSelectOnly);
}

void ContractBookGuide::bookShown() {
    if (isDispose) return;
    isShowFin = true;
    if (book_) book_->removeEventListener(Handbook::EVENT_SHOW_COMPLETE, bind(&ContractBookGuide::bookShown));
    raiseGuard();
    iconStep();
}

void ContractBookGuide::iconSelected(const Event& event) {
    if (isDispose) return;
    if (book_) book_->removeEventListener(Handbook::EVENT_SELECT_ICO, bind(&ContractBookGuide::iconSelected));
    raiseGuard();
    clickD = event.data.as<DisplayObject>();
    iconStep();
}

void ContractBookGuide::iconStep() {
    if (index != kIcon || !isShowFin || !clickD || tipZM) return;
    stopWaiting();
    point(kLeftBubble, iconText(), false);
}

void ContractBookGuide::tapIcon() {
    const Ref<HandbookIco> icon = clickD.as<HandbookIco>();
    forgetStep();
    if (icon) icon->click();
    const Value page = book_ ? book_->contPageObj.opt("zm") : Value();
    if (const auto clip = page.as<Sprite>()) clickD = Util::findDisplayByName(clip, pageButton());
    index = 3;
    // The page of a partner that is not contracted, or one that the button's action does not suit, keeps
    // the button hidden: there is nothing the player could tap there.
    if (clickD && !isShown(clickD)) {
        return giveUp(std::string("ContractBookGuide: the partner's page hides \"") +
                      std::string(pageButton()) + "\"");
    }
    pageStep();
}

Ref<DisplayObject> ContractBookGuide::bagCloseButton() {
    // The layout lies inside its screen on the display root.
    const auto bag = Util::findDisplayByName(Util::root(), "UIShowBag").as<Sprite>();
    return bag ? Util::findDisplayByName(bag, "close_btn_弹动") : nullptr;
}

void ContractBookGuide::finish() {
    tapTarget();
    sendsClose_ = true;
    dispose();
}

void ContractBookGuide::stopListening() {
    if (const auto book = std::exchange(book_, nullptr)) {
        book->removeEventListener(Handbook::EVENT_SHOW_COMPLETE, bind(&ContractBookGuide::bookShown));
        book->removeEventListener(Handbook::EVENT_SELECT_ICO, bind(&ContractBookGuide::iconSelected));
    }
}

void ContractBookGuide::dispose() {
    if (isDispose) return;
    stopListening();
    removeHook();
    GuideOverlay::dispose();
}

}  // namespace quorin
