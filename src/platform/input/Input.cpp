/*
 * Turns pointer, key, text and window calls into events on two display trees: the native stage,
 * which lies on top, and the stage of the running screen below it. A press or hover hit-tests both
 * trees and goes to one touch tracker for each, while keys and text go by the focus. What is held
 * down lives in one shared record, which deactivate lets go of key by key and touch by touch.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/display/NativeStage.h"
#include "platform/display/Screen.h"
#include "platform/gpu/Window.h"
#include "platform/input/TouchTracker.h"
#include "platform/input/WindowSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

const auto kKeyEventClass = defineClass<KeyEvent, Event>("input.KeyEvent")
                                .field("keyCode", &KeyEvent::keyCode)
                                .field("ctrlKey", &KeyEvent::ctrlKey)
                                .field("altKey", &KeyEvent::altKey)
                                .field("shiftKey", &KeyEvent::shiftKey);

/// What the player is holding down.
struct Held {
    TouchTracker onNativeStage;
    TouchTracker onScreen;
    std::set<int> keys;
    double touchBeganAt = kNaN;
    double touchBeganBefore = kNaN;
};

// Made on first use and never destroyed, so it can still be reached while other statics are torn
// down.
Held& held() {
    static auto& state = *new Held;
    return state;
}

NativeStage& native() {
    return *NativeStage::instance();
}

Ref<Screen> runningScreen() {
    const auto screen = Screen::current();
    return screen && screen->isStarted() ? screen : nullptr;
}

// Unlike runningScreen this also takes a screen that is not started, so a touch that began earlier
// can still be moved and ended in its coordinates.
Point toScreen(Point at) {
    const auto screen = Screen::current();
    return screen ? screen->fromNative(at) : at;
}

/// `display` or its nearest ancestor below the stage that passes the test.
template <class Test>
Ref<DisplayObject> nearest(Ref<DisplayObject> display, Test test) {
    while (display && display->parent() && !test(*display)) display = display->parent();
    // A walk that ends at an object without a parent has found nothing, so the stage itself is
    // never the answer.
    return display && display->parent() ? display : nullptr;
}

/// What the game has at a point, unless a control of the native stage is in the way. A mere label is not.
Ref<DisplayObject> screenTarget(Point at, const Ref<DisplayObject>& nativeTarget) {
    const auto isControl = [](const DisplayObject& display) {
        return display.takesText() || display.hasEventListener(TouchEvent::TOUCH);
    };
    const auto screen = runningScreen();
    if (!screen || !screen->visible || nearest(nativeTarget, isControl)) return nullptr;
    return screen->stage()->hitTest(screen->fromNative(at));
}

void announceActivity(Key type) {
    guard("activationErr:", [&] { native().dispatchEventWith(type); });
}

}  // namespace

void Input::touchBegin(Point at, int finger) {
    // Its end may have been lost; whoever waits for that must not wait for ever.
    held().onNativeStage.cancel(finger);
    held().onScreen.cancel(finger);

    // Presses at 1000 and 1250 leave touchBeganAt at 1250 and touchBeganBefore at 1000; after the
    // first press alone the latter is still NaN.
    held().touchBeganBefore = std::exchange(held().touchBeganAt, Clock::now());
    native().pointer_ = at;
    // Both targets are settled before the focus moves, so nothing that the change sets off can
    // redirect this press. A press outside anything that takes text passes null as the new focus.
    const auto above = native().hitTest(at);
    const auto below = screenTarget(at, above);
    native().setFocus(nearest(above, [](const DisplayObject& display) { return display.takesText(); }));
    if (above) held().onNativeStage.begin(finger, at, above);
    if (below) held().onScreen.begin(finger, toScreen(at), below);
}

double Input::lastTouchBeganAt() {
    return held().touchBeganAt;
}

double Input::touchBeganBeforeAt() {
    return held().touchBeganBefore;
}

void Input::touchMove(Point at, int finger) {
    native().pointer_ = at;
    held().onNativeStage.move(finger, at);
    held().onScreen.move(finger, toScreen(at));
}

void Input::touchEnd(Point at, int finger) {
    native().pointer_ = at;
    held().onNativeStage.end(finger, at);
    held().onScreen.end(finger, toScreen(at));
}

void Input::tap(Point at) {
    touchBegin(at);
    touchEnd(at);
}

void Input::hover(Point at) {
    native().pointer_ = at;
    const auto above = native().hitTest(at);
    const auto below = screenTarget(at, above);
    const auto wantsHand = [](const DisplayObject& display) { return display.useHandCursor; };
    WindowSystem::setHandCursor(static_cast<bool>(nearest(above, wantsHand)));
    if (above) held().onNativeStage.hover(kMouse, at, above);
    if (below) held().onScreen.hover(kMouse, toScreen(at), below);
}

void Input::wheel(int notches) {
    guard("wheelErr:", [&] {
        // It bubbles from what is under the mouse, so that a text box can scroll.
        const auto above = native().hitTest(native().pointer());
        (above ? *above : native()).dispatchEventWith(NativeStage::EVENT_WHEEL, true, notches);
    });
}

void Input::keyDown(int keyCode, KeyModifiers modifiers, double wentAt) {
    // The key joins the set before its event goes out, so a listener that asks isKeyHeld gets
    // true. Repeats add nothing to a set.
    held().keys.insert(keyCode);
    dispatchKey(KeyEvent::KEY_DOWN, keyCode, modifiers, wentAt);
}

void Input::keyUp(int keyCode, KeyModifiers modifiers, double wentAt) {
    held().keys.erase(keyCode);
    dispatchKey(KeyEvent::KEY_UP, keyCode, modifiers, wentAt);
}

void Input::pressKey(int keyCode, KeyModifiers modifiers) {
    keyDown(keyCode, modifiers);
    keyUp(keyCode, modifiers);
}

bool Input::isKeyHeld(int keyCode) {
    return held().keys.contains(keyCode);
}

void Input::dispatchKey(Key type, int keyCode, KeyModifiers modifiers, double wentAt) {
    native().followFocus();
    // A moment in the future is cut back to now: with the clock at 1000, a wentAt of 900 stays 900
    // and 1100 becomes 1000.
    const double time = isNaN(wentAt) ? Clock::now() : std::min(wentAt, Clock::now());
    const auto event = make<KeyEvent>(type, keyCode, modifiers, time);
    const Ref<DisplayObject> first = native().focus() ? native().focus() : &native();
    guard("keyEventErr:", [&] { first->dispatchEvent(event); });

    // Asked for only after the first dispatch, so a listener that starts or ends a screen decides
    // who gets the key next. The second tree gets an event object of its own.
    const auto screen = runningScreen();
    if (screen && !event->stopsPropagation())
        guard("keyEventErr:",
              [&] { screen->stage()->dispatchEvent(make<KeyEvent>(type, keyCode, modifiers, time)); });
}

void Input::typeText(std::string_view text) {
    dispatchToFocus(make<TextInputEvent>(TextInputEvent::TEXT_INPUT, std::string(text)));
}

void Input::compose(std::string_view text, int caret) {
    dispatchToFocus(make<TextInputEvent>(TextInputEvent::COMPOSITION, std::string(text), caret));
}

void Input::openSoftKeyboard() {
    dispatchToFocus(make<Event>(DisplayObject::EVENT_SOFT_KEYBOARD, true));
}

void Input::dispatchToFocus(const Ref<Event>& event) {
    native().followFocus();
    // Without a focus the event is dropped; unlike a key, it does not fall back to the native
    // stage.
    if (const auto focus = native().focus()) guard("textInputErr:", [&] { focus->dispatchEvent(event); });
}

void Input::activate() {
    if (!std::exchange(native().isActive_, true)) announceActivity(NativeStage::EVENT_ACTIVATE);
}

// Keys and touches are let go while the stage still counts as active, and the event comes last,
// when the flag is already false. The loop walks a copy of the held keys, since keyUp erases from
// the set itself.
void Input::deactivate() {
    if (!native().isActive()) return;

    // The releases will go to another window; without these the hero would walk on for ever.
    for (const int keyCode : std::set(held().keys)) keyUp(keyCode);
    held().onNativeStage.cancelAll();
    held().onScreen.cancelAll();

    native().isActive_ = false;
    native().needsPaint_ = true;
    announceActivity(NativeStage::EVENT_DEACTIVATE);
}

void Input::resizeWindow(int width, int height) {
    NativeStage& stage = native();
    Window::instance().setSize(width, height);
    stage.followWindow();
}

void Input::closeWindow() {
    // The listeners of the deactivation have run by the time the loop is told to quit.
    deactivate();
    EventLoop::quit();
}

}  // namespace quorin
