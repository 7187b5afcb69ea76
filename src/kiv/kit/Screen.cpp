/*
 * Carries a screen through its life, from loading its layout to taking everything down again.
 * `open` starts the load, and `loadRet` builds the content, puts the backdrop and mask beneath it
 * and starts the entry tween. `close` lets go of the pause and the keys and starts the leaving
 * tween, whose end calls `dispose`. Failures and screens without an entry reach `dispose`
 * directly. The flags for showing, closing and disposed guard these steps, since callbacks and
 * listeners can arrive between them.
 */
#include "kiv/kit/Screen.h"

#include <cmath>

#include <fmt/format.h>

#include "game/input/ZContral.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/UIUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/RenderTexture.h"
#include "platform/gpu/filters/BlurFilter.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin::kit {
namespace {

constexpr double kSlideSeconds = 0.6;
constexpr double kBlurSeconds = 0.6;

}  // namespace

bool Screen::open(const ScreenLook& look) {
    if (isShowing_ || isClosing_ || isDispose_) return false;
    // Set before the load, so a second `open` is refused while the layout is still on its way. The
    // keys are held from here on as well.
    isShowing_ = true;
    look_ = look;
    ZContral::holdKeys(this, true);
    if (look_.isRegistered) UIUtil::showUICatch(Value(this));
    if (look_.isSceneBound) Util::addTurnStageDispose(Value(this));
    ZAssetManager::load(look_.layout + ".zmc", "ui", bind(&Screen::loadRet));
    return true;
}

void Screen::loadRet(const Value& libObj) {
    // A `close` during the load disposes at once, as there is no layout to tween, and the library
    // then arrives for a screen that is gone.
    if (isDispose_) return;
    // The reader has named the missing file: the screen only goes, with no line of its own.
    if (libObj.isAbsent()) return giveBack();

    // The world freezes first: what the screen builds from here on, its layout's clips, tweens and clock
    // included, keeps running.
    if (look_.isModal) holdPause(true);
    const bool isBuilt = guard(fmt::format("{}Err:", name()), [&] {
        ui_ = make<ZUI>(libObj, look_.clip);
        ui_->setTouchable(true);
        build();
    });
    if (!isBuilt) return failed("the layout lacks what the screen needs");
    // `build` may itself have taken the screen down.
    if (isDispose_) return;
    // The cover comes first so that its picture lies beneath the mask and the layout. It must also
    // come before the screen joins the root, or the screen would be drawn into the snapshot and
    // hidden with the other children.
    if (look_.isFullScreen) coverStage();
    placeMask();
    addChild(ui_);
    Util::root()->addChild(Ref<DisplayObject>(this));
    // The map HUD keeps its counters above the screens that put it into bag or top mode, and those modes
    // begin before the layout has come.
    if (const auto hud = UIRoleInfo3::instance; hud && hud->isOverScreens()) Util::root()->addChild(hud);
    enter();
}

void Screen::failed(std::string_view why) {
    Log::debug(fmt::format("{}: {}; the screen closes", name(), why), Log::ERROR);
    giveBack();
}

void Screen::giveBack() {
    // Guarded so that an error in the subclass's `gaveUp` can't keep the screen from sending its
    // close and being disposed.
    guard(fmt::format("{}Err:", name()), [&] { gaveUp(); });
    sendClose();
    dispose();
}

void Screen::placeMask() {
    // A negative alpha means no mask at all, while 0 still makes an invisible one that takes
    // touches.
    if (look_.maskAlpha < 0) return;
    mask_ = addNew<Quad>(Util::stageW, Util::stageH, look_.maskColor);
    mask_->setTouchable(true);
    if (look_.maskFadeSeconds <= 0) return mask_->setAlpha(look_.maskAlpha);
    mask_->setAlpha(0);
    maskTween_ = Tween::to(Value(mask_), look_.maskFadeSeconds, {{"alpha", look_.maskAlpha}});
}

void Screen::coverStage() {
    const auto root = Util::root();
    const auto texture = make<RenderTexture>(Util::stageW, Util::stageH);
    // The snapshot has to be drawn before the loop hides the children, or it would come out empty.
    // Only children that were visible are recorded, so that `dispose` doesn't show one that was
    // hidden before.
    texture->draw(root);
    for (const auto& child : root->children()) {
        if (child->visible()) backdrop_.hidden.emplace_back(child);
        child->setVisible(false);
    }
    backdrop_.hidesRoot = true;
    backdrop_.picture = addNew<Image>(texture);
    backdrop_.blur = make<BlurFilter>(0, 0);
    backdrop_.picture->setFilter(backdrop_.blur);
    backdrop_.tween =
        Tween::to(Value(backdrop_.blur), kBlurSeconds, {{"blurX", look_.blur}, {"blurY", look_.blur}});
}

void Screen::uncoverStage(bool isEveryChild) {
    // The exchange lets the stage be uncovered once: after `leave` has done it, the call from
    // `dispose` does nothing.
    if (!std::exchange(backdrop_.hidesRoot, false)) return;
    const auto hidden = std::exchange(backdrop_.hidden, {});
    if (isEveryChild) {
        for (const auto& child : Util::root()->children()) child->setVisible(true);
        return;
    }
    // The references are weak, because a child may have been destroyed while it was covered.
    for (const auto& weak : hidden) {
        if (const auto child = weak.lock()) child->setVisible(true);
    }
}

// Centres a layout without a design size: a content width of 701 on a stage of 960 gives
// floor(129.5) = 129. A layout with a design size rests at (0, 0).
Point Screen::restingPlace() const {
    if (!ui_ || ui_->hasDesignSize()) return {0, 0};
    return {std::floor((Util::stageW - ui_->contentW()) / 2),
            std::floor((Util::stageH - ui_->contentH()) / 2)};
}

void Screen::enter() {
    const Point place = restingPlace();
    ui_->setX(place.x);
    switch (look_.entry) {
        case Entry::slide:
            // The slide starts above the resting place: with a rest at 100, a share of 1 and a
            // height of 400 it begins at -300.
            ui_->setY(place.y - look_.slideShare * ui_->contentH());
            if (look_.slideFadesWhole) {
                setAlpha(0);
                tween_ = Tween::to(Value(ui_), kSlideSeconds, {{"y", place.y}},
                                   {.transition = "easeOutBack",
                                    .delay = look_.enterDelay,
                                    .onUpdate = bind(&Screen::stepped)});
                // When the whole screen fades, `maskTween_` holds the screen's alpha tween instead
                // of the mask's, so the places that cancel the two slots cover this case too.
                maskTween_ =
                    Tween::to(Value(this), kSlideSeconds, {{"alpha", 1}}, {.delay = look_.enterDelay});
                break;
            }
            ui_->setAlpha(0);
            tween_ = Tween::to(
                Value(ui_), kSlideSeconds, {{"y", place.y}, {"alpha", 1}},
                {.transition = "easeOutBack", .delay = look_.enterDelay, .onUpdate = bind(&Screen::stepped)});
            break;
        case Entry::fade:
            ui_->setY(place.y);
            ui_->setAlpha(0);
            tween_ =
                Tween::to(Value(ui_), fadeInSeconds(), {{"alpha", 1}}, {.onUpdate = bind(&Screen::stepped)});
            break;
        case Entry::fadeWhole:
            ui_->setY(place.y);
            setAlpha(0);
            tween_ =
                Tween::to(Value(this), fadeInSeconds(), {{"alpha", 1}}, {.onUpdate = bind(&Screen::stepped)});
            break;
        case Entry::none: ui_->setY(place.y); break;
    }
}

bool Screen::isFadingWhole() const {
    return look_.entry == Entry::slide && look_.slideFadesWhole;
}

double Screen::fadeInSeconds() const {
    return look_.fadeInSeconds < 0 ? look_.fadeSeconds : look_.fadeInSeconds;
}

void Screen::close() {
    if (!beginClose()) return;
    // Leaving starts before the close is sent. A listener that disposes the screen thus also
    // cancels the leaving tween, and `finishClose` then finds nothing left to do.
    startLeaving();
    sendClose();
    finishClose();
}

// Pause and keys are released here, not at the end of the leaving tween, so the game goes on while
// the screen is still fading out.
bool Screen::beginClose() {
    if (isDispose_ || isClosing_) return false;
    isClosing_ = true;
    holdPause(false);
    ZContral::holdKeys(this, false);
    return true;
}

void Screen::startLeaving() {
    if (ui_ && !isDispose_ && look_.entry != Entry::none) leave();
}

void Screen::finishClose() {
    // A listener of "close" may have taken the screen down already.
    if (!ui_ || look_.entry == Entry::none) dispose();
}

// Turns a leaving screen back while its layout still exists. The new tweens have no start values
// and run on from wherever leaving had got to. A full-screen one is refused, as `leave` has
// already uncovered the stage.
bool Screen::stayOpen() {
    if (!isClosing() || !ui_ || look_.isFullScreen) return false;
    isClosing_ = false;
    isShowing_ = true;
    setTouchable(true);
    Tween::cancel(tween_);
    Tween::cancel(maskTween_);
    if (look_.isModal) holdPause(true);
    ZContral::holdKeys(this, true);
    // Each branch brings back just what `leave` moved for that entry: the screen's alpha, then the
    // layout's place with the screen's alpha, and last the layout with its mask.
    if (look_.entry == Entry::fadeWhole) {
        tween_ =
            Tween::to(Value(this), look_.fadeSeconds, {{"alpha", 1}}, {.onUpdate = bind(&Screen::stepped)});
        return true;
    }
    const Point place = restingPlace();
    if (isFadingWhole()) {
        maskTween_ = Tween::to(Value(this), look_.fadeSeconds, {{"alpha", 1}});
        tween_ =
            Tween::to(Value(ui_), look_.fadeSeconds, {{"y", place.y}}, {.onUpdate = bind(&Screen::stepped)});
        return true;
    }
    if (mask_) maskTween_ = Tween::to(Value(mask_), look_.fadeSeconds, {{"alpha", look_.maskAlpha}});
    tween_ = Tween::to(Value(ui_), look_.fadeSeconds, {{"y", place.y}, {"alpha", 1}},
                       {.onUpdate = bind(&Screen::stepped)});
    return true;
}

void Screen::leave() {
    setTouchable(false);
    Tween::cancel(tween_);
    Tween::cancel(maskTween_);
    // Only the main tween ends in `dispose`. The mask's tween doesn't, so a mask set to fade for
    // longer than the main tween is cut off.
    const auto done = bind(&Screen::dispose);
    if (look_.entry == Entry::slide) {
        const double place = restingPlace().y;
        // A negative `leaveShare` goes back to where the slide began. Otherwise, with a rest at
        // 100, a share of 0.5 and a height of 400, the layout leaves for -100.
        const double away = look_.leaveShare < 0 ? place - look_.slideShare * ui_->contentH()
                                                 : std::floor(place - look_.leaveShare * ui_->contentH());
        const TweenOptions options{
            .transition = "easeInBack", .onUpdate = bind(&Screen::stepped), .onComplete = done};
        tween_ = look_.slideFadesWhole
                     ? Tween::to(Value(ui_), kSlideSeconds, {{"y", away}}, options)
                     : Tween::to(Value(ui_), kSlideSeconds, {{"y", away}, {"alpha", 0}}, options);
    } else {
        // The whole screen fades, or its layout alone.
        const Value fading = look_.entry == Entry::fadeWhole ? Value(this) : Value(ui_);
        tween_ = Tween::to(fading, look_.fadeSeconds, {{"alpha", 0}},
                           {.onUpdate = bind(&Screen::stepped), .onComplete = done});
    }
    // With `fadeWhole` neither branch runs, as the screen's own alpha already takes the mask
    // along.
    if (isFadingWhole()) {
        maskTween_ = Tween::to(Value(this), kSlideSeconds, {{"alpha", 0}});
    } else if (mask_ && look_.entry != Entry::fadeWhole) {
        maskTween_ = Tween::to(Value(mask_), leavingSeconds(), {{"alpha", 0}});
    }
    // The stage's children return at once, while the picture still stands over them and its blur
    // runs down to 0.
    if (backdrop_.picture) {
        Tween::cancel(backdrop_.tween);
        backdrop_.tween = Tween::to(Value(backdrop_.blur), kBlurSeconds, {{"blurX", 0}, {"blurY", 0}});
        if (look_.picturesFade) Tween::to(Value(backdrop_.picture), kBlurSeconds, {{"alpha", 0}});
        uncoverStage(true);
    }
}

double Screen::leavingSeconds() const {
    if (look_.maskOutSeconds >= 0) return look_.maskOutSeconds;
    return look_.entry == Entry::slide ? kSlideSeconds : look_.fadeSeconds;
}

// The new tween must sit in `tween_`, where leaving, staying open and disposing can cancel it.
void Screen::playTween(const Ref<Tween>& tween) {
    Tween::cancel(tween_);
    tween_ = tween;
}

void Screen::holdPause(bool isHeld) {
    // Repeated calls do nothing, so each hold is matched by one release even though both
    // `beginClose` and `dispose` let go.
    if (holdsPause_ == isHeld) return;
    holdsPause_ = isHeld;
    Util::pauseAll(isHeld, Value(this));
    if (isHeld && look_.runsOwnTimers) Util::setIsPauseing(false);
}

// Sends the close at most once. With `sendsCloseWhenGone` the earlier calls pass without effect,
// and the one from `dispose` sends it, since the disposed flag is set by then.
void Screen::sendClose() {
    if (!look_.sendsClose || hasSentClose_) return;
    if (look_.sendsCloseWhenGone && !isDispose_) return;
    hasSentClose_ = true;
    dispatchEventWith(Util::EVENT_CLOSE);
}

void Screen::listen(const Ref<EventDispatcher>& from, Key type, const Function& listener) {
    if (!from) return;
    from->addEventListener(type, listener);
    // Recorded so that `dispose` can remove the listener again; a source that outlives the screen
    // would otherwise keep calling it.
    listening_.push_back({from, type, listener});
}

// The coalesced redraw.

void Screen::flush(double delay) {
    // Take two calls with a delay of 50, at 0 and at 30 ms. With `keepsPendingRefresh` the first
    // stands and the redraw comes at 50; without it the second replaces the first and it comes at
    // 80.
    if (look_.keepsPendingRefresh && flushTimer_ && delay > 0) return;
    clearFlush();
    if (isDispose_) return;
    // A delay of 0 or less redraws within the call, after dropping a pending redraw. Written this
    // way, the test takes NaN here as well.
    if (!(delay > 0)) return refresh();
    const auto run = bind(&Screen::runFlush);
    flushTimer_ = look_.refreshClock == Clock::wall ? Timer::setTimeout(run, delay)
                                                    : ZSetTimeout::setTimeout(run, delay);
}

void Screen::flushLater() {
    flush(kRefreshMs);
}

void Screen::runFlush() {
    // Reset before the redraw, so that `refresh` can ask for another one without it being taken
    // for still pending.
    flushTimer_ = 0;
    if (isDispose_ || isClosing_ || !ui_) return;
    guard(fmt::format("{}FlushErr:", name()), [&] { refresh(); });
}

void Screen::clearFlush() {
    if (!flushTimer_) return;
    // The timer must be cleared on the clock that started it, as `flush` picks between the same
    // two.
    if (look_.refreshClock == Clock::wall) {
        Timer::clear(flushTimer_);
    } else {
        ZSetTimeout::clearTimeout(flushTimer_);
    }
    flushTimer_ = 0;
}

void Screen::dispose() {
    if (isDispose_) return;
    // Set before anything else, because the close listeners and the removal below may call back
    // into `dispose`.
    isDispose_ = true;
    // Keeps the screen alive to the end of the method, though listeners or the removal from its
    // parent may drop the last other reference.
    const Ref<Screen> self = this;
    holdPause(false);
    ZContral::holdKeys(this, false);
    // Whoever waits on the screen goes on, however it went.
    sendClose();
    clearFlush();
    Tween::cancel(tween_);
    Tween::cancel(maskTween_);
    Tween::cancel(backdrop_.tween);
    uncoverStage(false);
    for (const auto& each : std::exchange(listening_, {}))
        each.from->removeEventListener(each.type, each.listener);
    UIUtil::removeUICatch(Value(this));
    if (look_.isSceneBound) Util::removeTurnStageDispose(Value(this));
    // The snapshot's texture was made by `coverStage` for this screen and is released here by
    // hand.
    if (const auto picture = std::exchange(backdrop_.picture, nullptr)) picture->texture()->dispose();
    // The members are emptied before their objects are disposed, so code called back meanwhile
    // sees no half-disposed layout.
    Util::disposeDisplay(std::exchange(ui_, nullptr));
    Util::disposeDisplay(std::exchange(mask_, nullptr));
    removeFromParent();
    isShowing_ = false;
    // Runs once the layout is gone and `ui_` is null, so a subclass's `forget` can't reach into
    // it.
    forget();
    Sprite::dispose();
}

}  // namespace quorin::kit
