#include "ui/ZAlert.h"

#include <algorithm>

#include "game/input/ZContral.h"
#include "game/text/ZTextField.h"
#include "game/ui/ZUI.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/input/Input.h"
#include "platform/input/KeyEvent.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/Centering.h"
#include "ui/ZLoading.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "alert2.zmc";
/// How the names of the launcher's own displays begin.
constexpr std::string_view kLauncherPrefix = "init_";

// In design pixels.
constexpr double kPanelWidth = 1500;
constexpr double kHeightAroundContent = 600;

constexpr double kDimAlpha = 0.8;
constexpr double kDimSeconds = 0.5;
constexpr double kFlightSeconds = 1;
constexpr double kLoadTimeoutMs = 5000;
constexpr double kShowDelayMs = 100;
constexpr double kKeepOnTopMs = 10;
/// A key must go down this long after a request came up to answer it: the panel flies in for most of it, and
/// a press meant for the fight or the screen behind, struck on as the question comes, must not agree to a
/// price nobody read. A tap on a button answers at once, unless the request holds back taps as keys.
constexpr double kKeyStandMs = 1000;
/// And the same key must have lain still this long while the request stood: a player who keeps striking the
/// attack key through a fight's end, at whatever pace, is still fighting and has not read what came up.
constexpr double kKeyRestMs = 1000;
/// The field of a request whose taps are held back as keys are.
constexpr Key kHoldsBackTaps = "holdsBackTaps";

const auto kClass = defineClass<ZAlert, Sprite>("ui.ZAlert")
                        .constant("NONE", ZAlert::NONE)
                        .constant("OK", ZAlert::OK)
                        .constant("CANCEL", ZAlert::CANCEL)
                        .constant("CLOSE", ZAlert::CLOSE)
                        .staticProperty("instance", [] { return ZAlert::instance; })
                        .staticFunction("getInstance", ZAlert::getInstance)
                        .staticFunction("show", ZAlert::show, {{}, ZAlert::CANCEL})
                        .staticFunction("close", ZAlert::close)
                        .staticFunction("getCurrObj", ZAlert::getCurrObj)
                        .method("clickOK", &ZAlert::clickOK)
                        .method("clickCancel", &ZAlert::clickCancel);

void hideOverlays(std::vector<Ref<DisplayObject>>& hidden, bool sparesLauncher) {
    for (const auto& overlay : NativeStage::instance()->children()) {
        if (!overlay->visible() || (sparesLauncher && overlay->name.starts_with(kLauncherPrefix))) continue;
        overlay->setVisible(false);
        hidden.push_back(overlay);
    }
}

void showOverlays(std::vector<Ref<DisplayObject>>& hidden) {
    for (const auto& overlay : std::exchange(hidden, {})) overlay->setVisible(true);
}

void reportLoadTimeout() {
    const auto assets = ZAssetManager::getInstance();
    const auto& entry = assets->currLoad();
    Util::showErrToStage(fmt::format("Alert窗口加载超时:{} isLoaded:{} isCurrLoading:{} currLoadFileName:{}",
                                     Util::isPauseing(), assets->getLibObj("胜利结算").isPresent(),
                                     static_cast<bool>(entry), entry ? entry->fileName : "没有名字"));
}

}  // namespace

Ref<ZAlert> ZAlert::instance;

Ref<ZAlert> ZAlert::getInstance() {
    return Util::managedInstance(instance);
}

void ZAlert::construct() {
    maskQ_ = addNew<Quad>(1, 1, 0x000000);
}

Value ZAlert::getCurrObj() {
    return instance ? instance->currObj_ : nullptr;
}

void ZAlert::raiseBelow(const Ref<DisplayObject>& notice) {
    if (notice && !getCurrObj().isPresent()) Util::root()->addChild(notice);
}

// Requests.

Value ZAlert::show(const Value& cont, int type, const Function& clickFun, const Value& cs,
                   const MaybeText& title, const Value& parObj) {
    const Value request = Value::record({{"cont", cont},
                                         {"type", type},
                                         {"clickFun", clickFun},
                                         {"cs", cs},
                                         {"title", title},
                                         {"parObj", parObj}});
    getInstance()->enqueue(request);
    return request;
}

bool ZAlert::isOpen(const Value& request) {
    const auto isSame = [&](const Value& other) { return other.same(request); };
    return instance && (isSame(instance->currObj_) || std::ranges::any_of(instance->showCatch_, isSame));
}

void ZAlert::enqueue(const Value& request) {
    showCatch_.push_back(request);
    setAlpha(1);
    maskQ_->setTouchable(true);
    Tween::cancel(flight_);
    if (!parent()) {
        Util::root()->addChild(this);
        maskQ_->setAlpha(0);
        maskQ_->readjustSize(Util::stageW, Util::stageH);
        ZLoading::hiddenLabel = true;
    }
    fadeDimming(kDimAlpha);

    if (!isInit_ || ZAssetManager::getInstance()->getLibObj(kLibrary).isAbsent()) {
        loadPanel();
    } else if (!isLoading_ && !Timer::isPending(showTimer_)) {
        startShow();
    }
}

void ZAlert::takeNextRequest() {
    currObj_ = showCatch_.front();
    showCatch_.pop_front();
}

void ZAlert::loadPanel() {
    isInit_ = isLoading_ = true;
    // The asset manager finishes no load while the flag is up.
    if (Util::isPauseing()) {
        Util::setIsPauseing(false);
        isSetPauseing_ = true;
    }
    loadTimeouts_.push_back(ZSetTimeout::setTimeout(reportLoadTimeout, kLoadTimeoutMs));
    hideOverlays(tmpHiddenCatch_, true);
    Util::addTurnStageDispose(bind(&ZAlert::turnStageHandle));
    ZAssetManager::load(kLibrary, "ui", bind(&ZAlert::loadRet));
}

/// A scene change stops the load, or frees what it brought. Without a panel there would be no way to answer,
/// and the dimming would block the screen for good, so the load starts again once the change is through.
void ZAlert::turnStageHandle() {
    if (ui_) return;

    Timer::clear(showTimer_);
    showTimer_ = Timer::setTimeout(bind(&ZAlert::loadPanel), 0);
}

void ZAlert::loadRet(const Value& libObj) {
    isLoading_ = false;
    cancelLoadTimeouts();
    if (std::exchange(isSetPauseing_, false) && Util::realIsPauseing()) Util::setIsPauseing(true);
    if (isDisposed()) return;

    Timer::clear(showTimer_);
    if (showCatch_.empty()) return startShow();
    if (libObj.isPresent()) {
        showTimer_ = Timer::setTimeout(bind(&ZAlert::startShow), kShowDelayMs);
        return;
    }

    // Nobody has seen it, so it may be acknowledged but not agreed to.
    takeNextRequest();
    Log::debug(fmt::format("Alert窗口无法显示:{}", currObj_["cont"]), Log::ERROR);
    answer(currObj_["type"] == OK ? OK : CANCEL);
}

void ZAlert::cancelLoadTimeouts() {
    for (const int id : std::exchange(loadTimeouts_, {}))
        if (ZSetTimeout::instance) ZSetTimeout::clearTimeout(id);
}

// Displaying.

void ZAlert::startShow() {
    if (isDisposed()) return;

    if (!showCatch_.empty()) takeNextRequest();
    // The only request was withdrawn while the panel loaded.
    if (currObj_.isAbsent()) return dispose();

    const Value request = currObj_;
    if (!ui_) buildPanel();
    listenToKeys();
    const double contentHeight = showContent(request["cont"]);
    ui_->setChildText("title_txt", request["title"]);
    showButtons(request["type"].toInt(), request["parObj"]);
    // The content is scaled with the panel, so one that is enlarged must not give it less than its own
    // height.
    const double scale = ui_->scaleY();
    ui_->setHeight(contentHeight / std::min(scale, 1.0) + kHeightAroundContent * Util::powerScale / scale);

    flyTo(halved(Util::stageH - ui_->contentH()));
    Timer::clear(topTimer_);
    topTimer_ = Timer::setInterval(bind(&ZAlert::keepOnTop), kKeepOnTopMs);
    hideOverlays(hiddenCatch_, false);
}

void ZAlert::buildPanel() {
    uiSp_ = addNew<Sprite>();
    ui_ = uiSp_->addNew<ZUI>(kLibrary);
    ui_->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&ZAlert::dispose));
    if (ui_->width() > 0) ui_->setScale(kPanelWidth * Util::powerScale / ui_->width());
    uiSp_->setX(halved(Util::stageW - ui_->contentW()));
    ui_->setTouchable(true);

    okBt_ = bindButton("ok_btn_弹动", bind(&ZAlert::tapOK));
    cokBt_ = bindButton("ok_c_btn_弹动", bind(&ZAlert::tapOK));
    cancelBt_ = bindButton("cancle_btn_弹动", bind(&ZAlert::tapCancel));
    closeBt_ = bindButton("close_btn_弹动", bind(&ZAlert::tapCancel));
    ui_->addEventListener(ZUI::EVENT_RESIZE, bind(&ZAlert::resizeHandle));
}

ZAlert::Button ZAlert::bindButton(std::string_view buttonName, const Function& onClick) {
    ui_->onClick(buttonName, onClick);
    const auto image = ui_->optionalChild<Image>(buttonName);
    return {ui_->optionalChild(buttonName), image ? image->texture() : nullptr};
}

double ZAlert::showContent(const Value& cont) {
    if (currD_) currD_->removeFromParent();
    currD_ = cont.as<DisplayObject>();
    ui_->setChildVisible("cont_txt", !currD_);
    // Even hidden, the last request's text would count into the panel's size.
    ui_->setChildText("cont_txt", currD_ ? Value("") : cont);

    const auto content = currD_ ? currD_ : ui_->optionalChild("cont_txt");
    return content ? content->height() : 0;
}

void ZAlert::showButtons(int type, const Value& parObj) {
    const bool hasOK = type & OK;
    const bool hasCancel = type & CANCEL;
    okBt_.reset(hasOK && hasCancel);
    cancelBt_.reset(hasOK && hasCancel);
    cokBt_.reset(hasOK && !hasCancel);
    closeBt_.reset((type & CLOSE) || (hasCancel && !hasOK));

    (hasCancel ? okBt_ : cokBt_).showTexture(parObj.opt("ok").as<Texture>());
    cancelBt_.showTexture(parObj.opt("cancel").as<Texture>());
}

void ZAlert::Button::reset(bool isShown) const {
    if (display) display->setVisible(isShown);
    showTexture(designed);
}

void ZAlert::Button::showTexture(const Ref<Texture>& texture) const {
    const auto image = display.as<Image>();
    if (!image || !texture) return;

    image->setTexture(texture);
    image->readjustSize();
}

void ZAlert::resizeHandle() {
    if (!currD_) return;

    if (const auto well = ui_->optionalChild("bg2"))
        centerIn(*currD_, {well->x(), well->y(), well->width(), well->height()});
    if (!currD_->parent()) ui_->addChild(currD_);
}

void ZAlert::keepOnTop() {
    Util::root()->addChild(this);
}

void ZAlert::fadeDimming(double alpha) {
    Tween::cancel(dimming_);
    dimming_ = Tween::to(maskQ_, kDimSeconds, {{"alpha", alpha}});
}

void ZAlert::flyTo(double y, const Function& onComplete) {
    Tween::cancel(flight_);
    flight_ =
        Tween::to(uiSp_, kFlightSeconds, {{"y", y}}, {.transition = "easeOutBack", .onComplete = onComplete});
}

// Answering and closing.

void ZAlert::listenToKeys() {
    shownAt_ = kNaN;
    stirredAt_.clear();
    anyKeyStirredAt_ = kNaN;
    const auto stage = NativeStage::instance();
    stage->addEventListener(KeyEvent::KEY_DOWN, bind(&ZAlert::keyHandle));
    stage->addEventListener(KeyEvent::KEY_UP, bind(&ZAlert::keyUpHandle));
    watchFirstDrawing();
}

/// The request stands from the turn after the frame that first drew it: the clock stood still through that
/// frame's own turn, which on a loaded machine can outlast the whole wait.
void ZAlert::watchFirstDrawing() {
    EventLoop::remove(std::exchange(drawnHook_, 0));
    Timer::clear(standTimer_);
    drawnHook_ =
        EventLoop::addFrameHandler(EventLoop::FramePhase::AfterAnimation, [weak = Weak(this)](double) {
            const auto self = weak.lock();
            if (!self) return;
            EventLoop::remove(std::exchange(self->drawnHook_, 0));
            self->standTimer_ = Timer::setTimeout(self->bind(&ZAlert::markStanding), 0);
        });
}

void ZAlert::markStanding() {
    shownAt_ = Clock::now();
}

void ZAlert::stopListeningToKeys() {
    const auto stage = NativeStage::instance();
    stage->removeEventListener(KeyEvent::KEY_DOWN, bind(&ZAlert::keyHandle));
    stage->removeEventListener(KeyEvent::KEY_UP, bind(&ZAlert::keyUpHandle));
    EventLoop::remove(std::exchange(drawnHook_, 0));
    Timer::clear(std::exchange(standTimer_, 0));
}

void ZAlert::keyHandle(const KeyEvent& event) {
    const bool othersRested = haveAllKeysRested(event);
    if (event.keyCode == KeyCode::ENTER || event.keyCode == ZContral::getKeyCode("a")) {
        if (isKeyFresh(event) && othersRested) clickOK();
    } else if (event.keyCode == KeyCode::BACK) {
        event.stopImmediatePropagation();
        event.preventDefault();
        if (isKeyFresh(event) && othersRested) clickCancel();
    }
}

void ZAlert::keyUpHandle(const KeyEvent& event) {
    // A key held since before the request came up has lain still only from here on.
    haveAllKeysRested(event);
    stir(event);
}

// Taken on the safe side as a key's own stirring is.
bool ZAlert::haveAllKeysRested(const KeyEvent& event) {
    const double lastKey = std::exchange(anyKeyStirredAt_, Clock::now());
    if (!currObj_.opt(kHoldsBackTaps).truthy()) return true;
    const double lastTouch = Input::lastTouchBeganAt();
    const bool keysRested = isNaN(lastKey) || event.time - lastKey >= kKeyRestMs;
    const bool pointerRested = isNaN(lastTouch) || event.time - lastTouch >= kKeyRestMs;
    return keysRested && pointerRested;
}

// A key's moments are taken on the safe side: it went down or came up as early as its event's time, and it
// last stirred before as late as the turn in which that was heard, so that keys struck on through a long turn
// and heard together in the next still count as struck on.
bool ZAlert::stir(const KeyEvent& event) {
    const auto last = std::ranges::find(stirredAt_, event.keyCode, &std::pair<int, double>::first);
    const bool rested = last == stirredAt_.end() || event.time - last->second >= kKeyRestMs;
    if (last == stirredAt_.end())
        stirredAt_.emplace_back(event.keyCode, Clock::now());
    else
        last->second = Clock::now();
    return rested;
}

bool ZAlert::isKeyFresh(const KeyEvent& event) {
    // Every press, a key's repeat while held too, starts its rest again.
    const bool rested = stir(event);
    // Not yet drawn, the request has not stood at all.
    return rested && !isNaN(shownAt_) && event.time - shownAt_ >= kKeyStandMs;
}

void ZAlert::holdBackTaps(const Value& request) {
    request.set(kHoldsBackTaps, true);
}

void ZAlert::tapOK() {
    if (isTapFresh()) clickOK();
}

void ZAlert::tapCancel() {
    if (isTapFresh()) clickCancel();
}

// A button answers as its tap comes up; the tap went down at the pointer's last press, and any press before
// that, on this panel or on the fight behind it, was the pointer stirring.
bool ZAlert::isTapFresh() const {
    if (!currObj_.opt(kHoldsBackTaps).truthy()) return true;
    const double pressedAt = Input::lastTouchBeganAt();
    const double before = Input::touchBeganBeforeAt();
    const bool rested = isNaN(before) || pressedAt - before >= kKeyRestMs;
    const bool keysRested = isNaN(anyKeyStirredAt_) || pressedAt - anyKeyStirredAt_ >= kKeyRestMs;
    return rested && keysRested && !isNaN(shownAt_) && pressedAt - shownAt_ >= kKeyStandMs;
}

void ZAlert::answer(int flag) {
    const Value request = currObj_;
    closeCurrent();
    if (const Function clickFun = request.opt("clickFun").asFunction())
        guardQuietly([&] { clickFun(flag, request["cs"]); });
}

void ZAlert::close(const Value& o) {
    if (!instance) return;
    if (o.isAbsent() || o.same(instance->currObj_)) return instance->closeCurrent();
    std::erase_if(instance->showCatch_, [&](const Value& request) { return request.same(o); });
}

void ZAlert::closeCurrent() {
    if (isDisposed()) return;

    showOverlays(hiddenCatch_);
    Timer::clear(topTimer_);
    if (!ui_) return dispose();

    stopListeningToKeys();
    currObj_ = nullptr;
    flyTo(-uiSp_->height(), bind(&ZAlert::flyOutRet));
    if (!showCatch_.empty()) return;

    fadeDimming(0);
    maskQ_->setTouchable(false);
    showOverlays(tmpHiddenCatch_);
}

void ZAlert::flyOutRet() {
    if (showCatch_.empty()) return dispose();

    hideOverlays(tmpHiddenCatch_, true);
    fadeDimming(kDimAlpha);
    startShow();
}

void ZAlert::dispose() {
    if (isDisposed()) return;

    // Marked first, since the panel's disposal leads back here.
    Object::dispose();
    showOverlays(hiddenCatch_);
    showOverlays(tmpHiddenCatch_);
    cancelLoadTimeouts();
    Util::removeTurnStageDispose(bind(&ZAlert::turnStageHandle));
    Timer::clear(showTimer_);
    Timer::clear(topTimer_);
    Tween::cancel(flight_);
    Tween::cancel(dimming_);
    stopListeningToKeys();
    ZLoading::hiddenLabel = false;

    if (const auto content = std::exchange(currD_, nullptr)) content->removeFromParent();
    showCatch_.clear();
    currObj_ = nullptr;
    removeFromParent();
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

}  // namespace quorin
