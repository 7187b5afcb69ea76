/*
 * Leads the player through a challenge in the contract book, with clickI as the step: 0 waits for
 * a tap on the partner's icon, 1 lets that bubble fade, 2 waits for a tap on the challenge button
 * and 3 starts the fight. The first bubble needs the shown book, the selected icon and the loaded
 * library, which may come in any order, so each arrival calls tryStep and the last one gets
 * through. Closing the book before step 3 disposes the guide.
 */
#include "logic/guide/ShoufuNGLogic.h"

#include "hitcheck/ZHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "tooles/Log.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/State.h"
#include "ui/book/Handbook.h"
#include "ui/book/HandbookIco.h"

namespace quorin {
namespace {

constexpr std::string_view kIconText = "点击头像选择准备挑战的伙伴";
constexpr std::string_view kFightText = "点击这里进入战场";
constexpr double kFadeSeconds = 0.5;

}  // namespace

Ref<ShoufuNGLogic> ShoufuNGLogic::instance;

Ref<ShoufuNGLogic> ShoufuNGLogic::getInstance() {
    if (!instance) instance = make<ShoufuNGLogic>();
    return instance;
}

void ShoufuNGLogic::construct() {
    hitScale_ = 1;
    sendsClose_ = false;
}

void ShoufuNGLogic::show() {
    if (isDispose) return;
    isShowFin = false;
    const auto book = Handbook::getInstance();
    // The listeners go on before the book is shown, so an event sent during show isn't missed.
    book->addEventListener(Handbook::EVENT_SHOW_COMPLETE, bind(&ShoufuNGLogic::showComplete));
    book->addEventListener(Handbook::EVENT_SELECT_ICO, bind(&ShoufuNGLogic::iconSelected));
    book->addEventListener(Util::EVENT_CLOSE, bind(&ShoufuNGLogic::bookClosed));
    book->show(std::string(kPartner), Handbook::kContractArena);
    loadLibrary();
    Util::addTurnStageDispose(Value(this));
    waitFor("the partner's icon in the contract book");
}

void ShoufuNGLogic::showComplete() {
    if (isDispose) return;
    isShowFin = true;
    Handbook::getInstance()->removeEventListener(Handbook::EVENT_SHOW_COMPLETE,
                                                 bind(&ShoufuNGLogic::showComplete));
    layGuard();
    tryStep();
}

void ShoufuNGLogic::iconSelected(const Event& event) {
    if (isDispose) return;
    Handbook::getInstance()->removeEventListener(Handbook::EVENT_SELECT_ICO,
                                                 bind(&ShoufuNGLogic::iconSelected));
    selectIco = event.data.as<HandbookIco>();
    if (!selectIco || !selectIco->soul().isRecord()) {
        // A partner that the player has never met has a closed cell and no page to challenge it from; the
        // book is left to the player, whose close still ends the talk.
        giveUp(std::string("the partner ") + std::string(kPartner) + " is unknown to the player");
        return;
    }
    tryStep();
}

void ShoufuNGLogic::bookClosed() {
    // From step 3 on the close does not dispose here; startFight reads this flag after its call to
    // the book.
    isBookClosed_ = true;
    // A book closed by other means leaves nothing to guide.
    if (clickI < 3) dispose();
}

void ShoufuNGLogic::libraryArrived() {
    tryStep();
}

void ShoufuNGLogic::tryStep() {
    // A bubble already on screen also stops this, so a repeated arrival can't put up a second one.
    if (isDispose || clickI != 0 || tipZM || libObj.isAbsent() || !selectIco || !isShowFin) return;
    stopWaiting();
    clickD = selectIco;
    showBubble(kLeftBubble, Value(kIconText), topLeftOf(selectIco));
}

void ShoufuNGLogic::touchHandle(const TouchEvent& event) {
    // Taps count only while a bubble waits at step 0 or 2. fadeBubble empties tipZM at once, so
    // taps during the 0.5 s fade do nothing.
    if (!tipZM || (clickI != 0 && clickI != 2)) return;
    const Ref<Touch> touch = event.getTouch(Ref<DisplayObject>(maskQ), TouchPhase::began);
    if (!touch) return;
    if (!ZHitCheck::checkHitDisplay(clickD, touch->global, hitScale_)) {
        showMiss();
        return;
    }
    if (clickI == 0) {
        // The step advances before the icon is clicked, so whatever the click sets off already
        // finds step 1.
        clickI = 1;
        fadeBubble();
        selectIco->click();
        return;
    }
    clickI = 3;
    fadeBubble();
    startFight();
}

void ShoufuNGLogic::fadeBubble() {
    // Emptying tipZM now frees it for the next bubble. The callback holds the old bubble and this
    // guide, so both last until the fade is over.
    const Ref<ZClip> bubble = std::exchange(tipZM, nullptr);
    clickD = nullptr;
    Tween::to(Value(bubble), kFadeSeconds, {{"alpha", 0}},
              {.onComplete = Function([self = Ref(this), bubble] {
                   Util::disposeDisplay(bubble);
                   self->bubbleFaded();
               })});
}

void ShoufuNGLogic::bubbleFaded() {
    // Only the first bubble's fade leads on to the button; the second one's arrives with clickI at
    // 3 and stops here.
    if (isDispose || clickI != 1) return;
    const Ref<DisplayObject> button = Handbook::getInstance()->tzbtn;
    if (!button) {
        // A tamed partner's page has no challenge: the fight starts at once.
        clickI = 3;
        startFight();
        return;
    }
    clickI = 2;
    clickD = button;
    showBubble(kRightBubble, Value(kFightText), topLeftOf(button));
}

void ShoufuNGLogic::startFight() {
    // Cleared right before the call, so the test after it tells whether the book closed during
    // this very call.
    isBookClosed_ = false;
    Handbook::getInstance()->startFight();
    if (isBookClosed_ || isDispose) return;
    // The book stayed open (the gold did not suffice): it is the player's, and its close still ends the talk.
    Log::debug("ShoufuNGLogic: the challenge did not start; the guide ends");
    dispose();
}

void ShoufuNGLogic::stopListening() {
    // Takes the existing book through instance, as getInstance could create one merely to remove
    // listeners from it.
    const auto book = Handbook::instance;
    if (!book) return;
    book->removeEventListener(Handbook::EVENT_SHOW_COMPLETE, bind(&ShoufuNGLogic::showComplete));
    book->removeEventListener(Handbook::EVENT_SELECT_ICO, bind(&ShoufuNGLogic::iconSelected));
    book->removeEventListener(Util::EVENT_CLOSE, bind(&ShoufuNGLogic::bookClosed));
}

void ShoufuNGLogic::dispose() {
    if (isDispose) return;
    // The listeners come off first, so the book can't call back into a guide that is being taken
    // down.
    stopListening();
    selectIco = nullptr;
    GuideOverlay::dispose();
    if (instance == this) instance = nullptr;
}

}  // namespace quorin
