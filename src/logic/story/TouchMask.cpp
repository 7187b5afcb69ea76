#include "logic/story/TouchMask.h"

#include <algorithm>

#include "game/input/ZContral.h"
#include "game/talk/Skip.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/display/NativeStage.h"
#include "platform/input/KeyCode.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = TouchMask;

const auto kClass = defineClass<C, DisplayObject>("logic.TouchMask")
                        .staticFunction("getInstance", C::getInstance)
                        .staticProperty("instance", [] { return C::instance; })
                        .method("show", &C::show, {{}, {}, kNaN, kNaN, {}})
                        .field("showID", &C::showID);

constexpr std::string_view kName = "TouchMask";
/// Besides the key that the keyboard table maps to "a".
constexpr int kEnterKey = 13;

/// An option list takes the player's taps itself until it closes.
bool isOptionListOpen() {
    const auto list = TalkSelectLogic::instance;
    return list && !list->isCloseing;
}

}  // namespace

Ref<TouchMask> TouchMask::instance;

Ref<TouchMask> TouchMask::getInstance() {
    return Util::managedInstance(instance);
}

void TouchMask::construct() {
    Quad::construct(Util::stageW, Util::stageH, 0);
    setAlpha(0);
    name = std::string(kName);
    Util::addTurnStageDispose(Value(this));
    addEventListener(TouchEvent::TOUCH, bind(&TouchMask::touchHandle));
}

void TouchMask::show(const Function& touchRet, const Value& argas, double timeout, double delay,
                     const Value& showID) {
    if (isOptionListOpen()) return;

    touchRet_ = touchRet;
    argas_ = argas;
    this->showID = showID;
    keyRestMs_ = kNaN;
    stirredAt_.clear();
    ZSetTimeout::clearTimeout(std::exchange(delayTimeoutID_, 0));
    if (!isNaN(delay)) {
        removeFromParent();
        stopListeningToKeys();
        delayTimeoutID_ = ZSetTimeout::setTimeout(bind(&TouchMask::delayShow), delay);
    } else {
        delayShow();
    }
    readjustSize(Util::stageW, Util::stageH);

    // The time-out counts from here, not from the end of the delay.
    ZSetTimeout::clearTimeout(std::exchange(timeoutID_, 0));
    if (!isNaN(timeout)) timeoutID_ = ZSetTimeout::setTimeout(bind(&TouchMask::touch), timeout);
}

void TouchMask::delayShow() {
    ZSetTimeout::clearTimeout(std::exchange(delayTimeoutID_, 0));
    // The skip button stays above the catcher, so that a tap on it skips.
    const auto skip = Skip::instance;
    if (const auto layer = skip ? skip->parent() : nullptr) {
        // Taken out first, so that a catcher already beneath the button does not land above it.
        if (parent() == layer) removeFromParent();
        layer->addChildAt(this, layer->getChildIndex(skip));
    } else {
        Util::root()->addChild(this);
    }
    listenToKeys();
}

void TouchMask::setKeyRest(double ms) {
    keyRestMs_ = ms;
    stirredAt_.clear();
    // The keys struck during the delay count against the rest, so they are heard from now on.
    if (touchRet_) listenToKeys();
}

void TouchMask::listenToKeys() {
    if (isHearingKeys_) return;
    const auto stage = NativeStage::instance();
    stage->addEventListener(KeyEvent::KEY_DOWN, bind(&TouchMask::keyHandle));
    stage->addEventListener(KeyEvent::KEY_UP, bind(&TouchMask::keyUpHandle));
    isHearingKeys_ = true;
}

void TouchMask::touchHandle(const Event& event) {
    const auto& touches = static_cast<const TouchEvent&>(event);
    if (touches.getTouch(this, TouchPhase::began)) touch();
}

bool TouchMask::isAnsweringKey(int keyCode) {
    return keyCode == ZContral::getKeyCode("a") || keyCode == kEnterKey;
}

void TouchMask::keyHandle(const Event& event) {
    const auto& key = static_cast<const KeyEvent&>(event);
    if (!isAnsweringKey(key.keyCode)) return;
    if (isNaN(keyRestMs_)) {
        touch();
        return;
    }
    // Every press, a held key's repeat too, starts the rest again; during the delay a press only does that.
    const bool rested = stir(key);
    if (rested && delayTimeoutID_ == 0) touch();
}

void TouchMask::keyUpHandle(const Event& event) {
    const auto& key = static_cast<const KeyEvent&>(event);
    // A key held since before the wait has lain still only from its release on.
    if (!isNaN(keyRestMs_) && isAnsweringKey(key.keyCode)) stir(key);
}

// On the safe side: the key went as early as its event's time, which for a key read after a long turn lies
// before the turn, and it last stirred before as late as the turn that heard it.
bool TouchMask::stir(const KeyEvent& key) {
    const double now = ZSetTimeout::getNow();
    const double wentAt = now - (Clock::now() - key.time);
    const auto last = std::ranges::find(stirredAt_, key.keyCode, &std::pair<int, double>::first);
    const bool rested = last == stirredAt_.end() || wentAt - last->second >= keyRestMs_;
    if (last == stirredAt_.end()) {
        stirredAt_.emplace_back(key.keyCode, now);
    } else {
        last->second = now;
    }
    return rested;
}

void TouchMask::touch() {
    ZSetTimeout::clearTimeout(std::exchange(timeoutID_, 0));
    ZSetTimeout::clearTimeout(std::exchange(delayTimeoutID_, 0));
    removeFromParent();
    stopListeningToKeys();
    const Function callback = std::exchange(touchRet_, nullptr);
    const Value argas = std::exchange(argas_, {});
    // The catcher is idle by now, so the callback may start the next wait at once.
    if (callback) guardQuietly([&] { callback.apply(fromValue<std::vector<Value>>(argas)); });
}

void TouchMask::stopListeningToKeys() {
    if (!isHearingKeys_) return;
    isHearingKeys_ = false;
    if (const auto stage = NativeStage::instance()) {
        stage->removeEventListener(KeyEvent::KEY_DOWN, bind(&TouchMask::keyHandle));
        stage->removeEventListener(KeyEvent::KEY_UP, bind(&TouchMask::keyUpHandle));
    }
}

void TouchMask::dispose() {
    Util::removeTurnStageDispose(Value(this));
    removeFromParent();
    showID = {};
    ZSetTimeout::clearTimeout(std::exchange(timeoutID_, 0));
    ZSetTimeout::clearTimeout(std::exchange(delayTimeoutID_, 0));
    stopListeningToKeys();
    touchRet_ = nullptr;
    argas_ = {};
    Util::releaseInstance(instance, this);
    Quad::dispose();
}

}  // namespace quorin
