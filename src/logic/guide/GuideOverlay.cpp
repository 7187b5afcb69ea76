#include "logic/guide/GuideOverlay.h"

#include <algorithm>
#include <cmath>

#include "game/text/ZTextField.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/stage/ParseMosterLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/input/Touch.h"
#include "platform/time/AnimationClock.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/assets/LoadEntry.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// Invisible, yet it takes every touch.
constexpr uint32_t kGuardColor = 0xFF0000;
constexpr double kMissSeconds = 1;

}  // namespace

Point GuideOverlay::stagePointOf(const Ref<DisplayObject>& d, Point inParent) {
    const Ref<Sprite> parent = d ? d->parent() : nullptr;
    return parent ? parent->localToGlobal(inParent) : inParent;
}

Point GuideOverlay::topLeftOf(const Ref<DisplayObject>& d) {
    return stagePointOf(d, {d->x(), d->y()});
}

Point GuideOverlay::centreOf(const Ref<DisplayObject>& d) {
    // The middle of what it draws: a bouncing button has its origin in its middle already, a cell at its top
    // left, and both are pointed at where the player sees them.
    const Ref<Sprite> parent = d->parent();
    const Rect box = parent ? d->getBounds(parent) : Rect{d->x(), d->y(), d->width(), d->height()};
    return stagePointOf(d, {box.x + std::floor(box.width / 2), box.y + std::floor(box.height / 2)});
}

bool GuideOverlay::isShown(const Ref<DisplayObject>& d) {
    if (!d || !d->stage()) return false;
    for (Ref<DisplayObject> at = d; at; at = at->parent()) {
        if (!at->visible()) return false;
    }
    return true;
}

Ref<Sprite> GuideOverlay::layer() const {
    if (isOnStage_) return Util::stage();
    return Util::root();
}

Ref<Sprite> GuideOverlay::guardLayer() const {
    if (isGuardOnStage_) return Util::stage();
    return layer();
}

void GuideOverlay::loadLibrary() {
    ZAssetManager::load(kLibrary, "ui", bind(&GuideOverlay::libraryRet));
}

void GuideOverlay::libraryRet(const Value& lib) {
    if (isDispose || lib.isAbsent()) return;
    libObj = lib;
    libraryArrived();
}

void GuideOverlay::makeGuard() {
    if (isDispose || maskQ) return;
    maskQ = make<Quad>(1, 1, kGuardColor);
    maskQ->setAlpha(0);
    maskQ->setScaleX(Util::stageW);
    maskQ->setScaleY(Util::stageH);
    maskQ->setTouchable(true);
    maskQ->addEventListener(TouchEvent::TOUCH, bind(&GuideOverlay::guardTouch));
}

void GuideOverlay::layGuard() {
    makeGuard();
    if (!maskQ) return;
    if (const auto top = guardLayer()) top->addChild(maskQ);
}

void GuideOverlay::raiseGuard() {
    if (maskQ && maskQ->parent()) layGuard();
}

void GuideOverlay::removeGuard() {
    if (!maskQ) return;
    maskQ->removeEventListener(TouchEvent::TOUCH, bind(&GuideOverlay::guardTouch));
    maskQ->removeFromParent();
    maskQ->dispose();
    maskQ = nullptr;
}

Ref<ZClip> GuideOverlay::makeBubble(std::string_view symbol, const Value& text, Point anchor) {
    const auto bubble = make<ZClip>(libObj, symbol, ClipOptions{.set_libScale = 1});
    bubble->name = std::string(symbol);
    if (const auto field = bubble->getChildByName("tip_txt").as<ZTextField>()) field->setText(text);
    bubble->setX(anchor.x);
    bubble->setY(anchor.y);
    bubble->play();
    if (const auto top = layer()) top->addChild(bubble);
    return bubble;
}

void GuideOverlay::showBubble(std::string_view symbol, const Value& text, Point anchor) {
    disposeBubble();
    tipZM = makeBubble(symbol, text, anchor);
    keepOnScreen(tipZM);
}

namespace {

/// The size of a text's box in its own space: that of its clip record, else what it shows.
Rect boxOf(const Ref<DisplayObject>& text) {
    const auto field = text.as<ZTextField>();
    const Value record = field ? field->textObj() : Value();
    const Rect shown = text->localBounds();
    const double width = record.opt("w").toNumber();
    const double height = record.opt("h").toNumber();
    return {0, 0, std::isnan(width) ? shown.right() : width, std::isnan(height) ? shown.bottom() : height};
}

/// How far the span [low, high] reaches past [0, size].
double overflow(double low, double high, double size) {
    return std::max(0.0, -low) + std::max(0.0, high - size);
}

/// Mirrors a display within its own box, by a mirror of that box.
void turnOver(DisplayObject& display, const Matrix& mirror) {
    display.setTransformationMatrix(mirror.then(display.transformationMatrix()));
}

/// Whether the span mirrored about `origin` reaches less far past [0, size].
bool mirrorsBetter(double origin, double low, double high, double size) {
    return overflow(2 * origin - high, 2 * origin - low, size) < overflow(low, high, size);
}

}  // namespace

void GuideOverlay::keepOnScreen(const Ref<ZClip>& bubble) {
    const Ref<DisplayObject> space = Util::stage();
    if (!bubble || !space || !bubble->stage()) return;
    const Rect box = bubble->getBounds(space);
    const Point origin = bubble->localToGlobal({0, 0});
    const bool isFlipX = mirrorsBetter(origin.x, box.left(), box.right(), Util::stageW);
    const bool isFlipY = mirrorsBetter(origin.y, box.top(), box.bottom(), Util::stageH);
    // Mirrored about its origin, the bubble still points at the same place; its text is turned back upright
    // and keeps the same box.
    if (isFlipX) bubble->setScaleX(-bubble->scaleX());
    if (isFlipY) bubble->setScaleY(-bubble->scaleY());
    const Ref<DisplayObject> field = bubble->getChildByName("tip_txt");
    if (!field) return;
    const Rect text = boxOf(field);
    if (isFlipX) turnOver(*field, Matrix{-1, 0, 0, 1, text.width, 0});
    if (isFlipY) turnOver(*field, Matrix{1, 0, 0, -1, 0, text.height});
    // The instruction stands in the middle of its box however many lines it has. A field that was turned over
    // holds its lines at the far end of the box, so it moves the other way.
    const Rect shown = field->localBounds();
    const double spareX = std::max(0.0, std::floor((text.width - shown.right()) / 2));
    const double spareY = std::max(0.0, std::floor((text.height - shown.bottom()) / 2));
    field->setX(field->x() + (isFlipX ? -spareX : spareX));
    field->setY(field->y() + (isFlipY ? -spareY : spareY));
}

void GuideOverlay::disposeBubble() {
    if (const auto bubble = std::exchange(tipZM, nullptr)) Util::disposeDisplay(bubble);
}

void GuideOverlay::showMiss() {
    if (!tipZM || libObj.isAbsent()) return;
    const Ref<ZClip> marker = makeBubble(kMissMarker, Value(), {tipZM->x(), tipZM->y()});
    t = Tween::to(
        Value(marker), kMissSeconds, {{"alpha", 0}, {"scaleX", 0}, {"scaleY", 0}},
        {.transition = "easeOut", .onComplete = Function([marker] { Util::disposeDisplay(marker); })});
}

void GuideOverlay::forgetStep() {
    disposeBubble();
    clickD = nullptr;
}

void GuideOverlay::tapTarget() {
    const Ref<DisplayObject> target = clickD;
    forgetStep();
    if (target) target->dispatchEventWith("EVENT_CLICK");
}

void GuideOverlay::guardTouch(const Event& event) {
    if (isDispose) return;
    touchHandle(static_cast<const TouchEvent&>(event));
}

void GuideOverlay::touchHandle(const TouchEvent& event) {
    if (!tipZM || !clickD) return;
    const Ref<Touch> touch = event.getTouch(maskQ, TouchPhase::began);
    if (!touch) return;
    if (ZHitCheck::checkHitDisplay(clickD, touch->global, hitScale_)) {
        hit();
    } else {
        showMiss();
    }
}

void GuideOverlay::sendClose() {
    if (closeSent_ || !sendsClose_) return;
    closeSent_ = true;
    guardQuietly([&] { dispatchEventWith(Util::EVENT_CLOSE); });
}

void GuideOverlay::giveUp(std::string_view why) {
    Log::debug(std::string("guide: ") + std::string(why) + "; the guide ends");
    stopWaiting();
    // Whoever waits on the guide goes on, also where only its last tap would have told it.
    sendsClose_ = true;
    Timer::setTimeout(Function([self = Ref<GuideOverlay>(this)] { self->dispose(); }), 0);
}

void GuideOverlay::waitFor(std::string_view what) {
    if (isDispose) return;
    Timer::clear(patienceTimer_);
    awaited_ = std::string(what);
    waitedMs_ = 0;
    patienceTimer_ = Timer::setTimeout(bind(&GuideOverlay::outOfPatience), kPatienceMs);
}

void GuideOverlay::stopWaiting() {
    Timer::clear(std::exchange(patienceTimer_, 0));
}

void GuideOverlay::outOfPatience() {
    patienceTimer_ = 0;
    if (isDispose) return;
    waitedMs_ += kPatienceMs;
    // A screen whose library is still loading on a slow device is late, not missing.
    if (isLoadingAssets() && waitedMs_ < kLongestWaitMs) {
        patienceTimer_ = Timer::setTimeout(bind(&GuideOverlay::outOfPatience), kPatienceMs);
        return;
    }
    giveUp(awaited_ + " never came");
}

bool GuideOverlay::isLoadingAssets() {
    const Ref<ZAssetManager> assets = ZAssetManager::instance;
    if (!assets) return false;
    for (const Ref<LoadEntry>& entry : assets->loadv()) {
        if (entry && entry->isLoading) return true;
    }
    return false;
}

void GuideOverlay::holdFight(bool isHold) {
    if (const auto fight = ParseMosterLogic::instance) fight->_hold = isHold;
}

bool GuideOverlay::callMember(const Value& screen, Key member) {
    if (!screen.isObject() || !screen.has(member)) return false;
    const Function method = screen[member].asFunction();
    if (!method) return false;
    method();
    return true;
}

void GuideOverlay::watchScreen(const Value& screen, std::string_view key) {
    screen_ = screen.as<EventDispatcher>();
    if (!screen_) {
        giveUp(std::string("\"") + std::string(key) + "\" opened no screen");
        return;
    }
    screen_->addEventListener(Util::EVENT_CLOSE, bind(&GuideOverlay::screenClosed));
}

void GuideOverlay::stopWatching() {
    if (const auto screen = std::exchange(screen_, nullptr))
        screen->removeEventListener(Util::EVENT_CLOSE, bind(&GuideOverlay::screenClosed));
}

void GuideOverlay::screenClosed() {
    dispose();
}

void GuideOverlay::freezeMiss() {
    if (t) AnimationClock::remove(t);
    t = nullptr;
}

void GuideOverlay::endOverlay() {
    if (isDispose) return;
    isDispose = true;
    stopWaiting();
    stopWatching();
    Util::removeTurnStageDispose(Value(this));
    removeGuard();
    disposeBubble();
    clickD = nullptr;
    sendClose();
    if (dropsListeners_) removeAllEventListeners();
}

void GuideOverlay::dispose() {
    endOverlay();
    EventDispatcher::dispose();
}

// A guide of one tap on one screen.

namespace {

/// Wall clock: the screen has settled by then.
constexpr double kSettleMs = 500;
/// Wall clock: how often the bubble looks where its target stands.
constexpr double kFollowMs = 100;

}  // namespace

Value ScreenGuide::show() {
    if (isDispose) return nullptr;
    watchScreen(openScreen(bind(&ScreenGuide::screenReady)), screenKey());
    return Value(this);
}

void ScreenGuide::screenReady(const Value& layout) {
    if (isDispose) return;
    layout_ = layout.as<Sprite>();
    Timer::clear(delay_);
    delay_ = Timer::setTimeout(bind(&ScreenGuide::settled), kSettleMs);
    layGuard();
    loadLibrary();
}

void ScreenGuide::settled() {
    delay_ = 0;
    step();
}

void ScreenGuide::libraryArrived() {
    // A library at hand arrives while the screen still comes in, and its controls are not yet where they
    // rest: the bubble waits for the screen to settle.
    if (delay_ == 0) step();
}

void ScreenGuide::step() {
    if (isDispose || !layout_ || libObj.isAbsent() || index != 0 || tipZM) return;
    clickD = findTarget(layout_);
    if (!clickD) {
        // Nothing to point at: the guard goes, so that the player can use and close the screen, whose close
        // still ends the guide.
        Log::debug(std::string("guide: \"") + std::string(screenKey()) + "\" shows no control to point at");
        index = 1;
        removeGuard();
        return;
    }
    anchor_ = topLeftOf(clickD);
    showBubble(kRightBubble, Value(tipText()), anchor_);
    delay_ = Timer::setTimeout(bind(&ScreenGuide::follow), kFollowMs);
}

void ScreenGuide::follow() {
    // A screen may still lay its controls out after it said it was ready, as the forge does when it shows a
    // row's upgrade button anew: the bubble keeps to where its target stands now.
    if (isDispose || index != 0 || !tipZM || !clickD) return;
    const Point at = topLeftOf(clickD);
    if (std::abs(at.x - anchor_.x) > 0.5 || std::abs(at.y - anchor_.y) > 0.5) {
        anchor_ = at;
        showBubble(kRightBubble, Value(tipText()), anchor_);
    }
    delay_ = Timer::setTimeout(bind(&ScreenGuide::follow), kFollowMs);
}

void ScreenGuide::hit() {
    Timer::clear(std::exchange(delay_, 0));
    index = 1;
    // From here on the player has the screen.
    removeGuard();
    tapTarget();
}

void ScreenGuide::dispose() {
    Timer::clear(std::exchange(delay_, 0));
    layout_ = nullptr;
    GuideOverlay::dispose();
}

}  // namespace quorin
