/*
 * Holds the current UI type and passes changes on to listeners. A request from showUI or hiddenUI
 * is stored in pending and applied by one short timer, so a burst of requests ends in a single
 * change. Forced hiding sits in front of this and remembers the type to bring back. Separately,
 * holdCheck turns story and talk events into one held or free state, and playWeather puts a clip
 * on the root.
 */
#include "logic/rules/UIState.h"

#include "logic/rules/FunctionLists.h"
#include "logic/story/StoryLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "movie/clip/ZClip.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/UIType.h"

namespace quorin::GameUtil {
namespace {

constexpr double kChangeDelayMs = 10;

struct Change {
    MaybeText type;
    Function closeRet;
    Value closeArgas;
};

Change pending;
bool isForcedHidden = false;
MaybeText typeToRestore;
std::vector<Function> uiListeners;

std::vector<Function> holdListeners;
bool wasHeld = false;

void tell(const Function& listener, const Change& change) {
    try {
        listener(change.type, change.closeRet, change.closeArgas);
    } catch (const std::exception& error) {
        trace(error.what());
    }
}

// The change is taken by value: a listener may call showUI, which overwrites pending, and the
// remaining listeners must still hear the change being told.
void tellAll(Change change) {
    forEachListed(uiListeners, Order::NewestFirst, [&](const Function& listener) { tell(listener, change); });
}

void applyPending() {
    // Hiding and showing the same type again within the delay is no change, so the listeners hear
    // nothing.
    if (pending.type == currUIType) return;
    currUIType = pending.type;
    Util::setCurrUIType(currUIType);
    Log::debug("ui状态变更:" + currUIType.value_or("null"));
    tellAll(pending);
}

// Clearing the timer restarts the wait. After showUI("1") and hiddenUI() within 10 ms, only the
// hiding is applied.
void request(Change change) {
    pending = std::move(change);
    ZSetTimeout::clearTimeout(Function(applyPending));
    ZSetTimeout::setTimeout(applyPending, kChangeDelayMs);
}

void holdCheck() {
    // Story and talk can overlap, so an event need not change the result: a talk that starts while
    // a story holds control is not reported.
    if (const bool isHeld = checkIsHold(); std::exchange(wasHeld, isHeld) == isHeld) return;
    forEachListed(holdListeners, Order::OldestFirst,
                  [](const Function& listener) { guard("GameUtil_holdCheck:", listener); });
}

// Takes the add or the remove method of the dispatcher, so that both directions cover the same
// events.
void subscribeToHolds(void (EventDispatcher::*change)(Key, const Function&)) {
    ((*StoryLogic::getInstance()).*change)(StoryLogic::EVENT_HOLD_MODIFY, holdCheck);
    ((*ShowTalkLogic::getInstance()).*change)(ShowTalkLogic::EVENT_TALK_START, holdCheck);
    ((*ShowTalkLogic::getInstance()).*change)(ShowTalkLogic::EVENT_TALK_END, holdCheck);
}

void weatherRet(const Value& libObj) {
    // When nothing was loaded, the present weather stays.
    if (!libObj) return;
    if (weather) weather->dispose();
    ClipOptions options;
    options.set_blendMode = false;
    weather = make<ZClip>(libObj, "", options);
    weather->setWidth(Util::stageW);
    weather->setHeight(Util::stageH);
    Util::root()->addChild(weather);
    weather->play();
}

}  // namespace

MaybeText currUIType;
Ref<ZClip> weather;

void showUI(const MaybeText& type, const Function& closeRet, const Value& closeArgas) {
    if (isForcedHidden) {
        typeToRestore = type;
    } else {
        request({type, closeRet, closeArgas});
    }
}

void hiddenUI() {
    typeToRestore.reset();
    request({});
}

void isForceHiddenUI(bool isForced) {
    if (std::exchange(isForcedHidden, isForced) == isForced) return;
    if (isForced) {
        Util::setCurrUIType(std::nullopt);
        if (currUIType) hiddenUI();
        // This must follow hiddenUI, which clears typeToRestore. currUIType still has the old type
        // here, as the hiding is applied later.
        typeToRestore = currUIType;
    } else if (typeToRestore) {
        // Released before the hiding took effect, this is no change, and nothing else would fade the HUD in.
        if (typeToRestore == currUIType) Util::setCurrUIType(currUIType);
        showUI(typeToRestore);
    }
}

void disposeUI() {
    // A request still waiting would otherwise bring a UI back after the disposal.
    ZSetTimeout::clearTimeout(Function(applyPending));
    currUIType.reset();
    pending = {};
    tellAll({"dispose", {}, {}});
}

void addUIStateModifyListener(const Function& fun) {
    if (addOnce(uiListeners, fun)) tell(fun, {currUIType, {}, {}});
}

void removeUIStateModifyListener(const Function& fun) {
    std::erase(uiListeners, fun);
}

bool checkIsHold() {
    return (StoryLogic::instance && StoryLogic::instance->checkIsHold()) ||
           (ShowTalkLogic::instance && ShowTalkLogic::instance->isTalking);
}

void addHoldStateChangeListener(const Function& fun) {
    subscribeToHolds(&EventDispatcher::addEventListener);
    // Nothing keeps wasHeld current while there are no listeners. It is brought up to date before
    // the new one is added, so that it does not hear of an older change.
    holdCheck();
    addOnce(holdListeners, fun);
}

void removeHoldStateChangeListener(const Function& fun) {
    if (std::erase(holdListeners, fun) > 0 && holdListeners.empty())
        subscribeToHolds(&EventDispatcher::removeEventListener);
}

void playWeather(std::string_view name) {
    ZAssetManager::load("weather_" + PinYinUtil::toPinyin(name) + ".zmc", "effect", weatherRet);
}

}  // namespace quorin::GameUtil
