/*
 * Carries traffic both ways between SDL and the game. Once started, the event loop calls poll,
 * which drains SDL's queue and hands each event to translate; that picks a helper by type, and the
 * helper converts codes and coordinates before calling Input. Mouse positions go from window units
 * to pixels and then to the stage's space, finger positions from fractions to pixels and then the
 * same way. In the other direction, the setters remember what they last asked for where repeating
 * it would be wasteful, and return early while no window is on screen.
 */
#include "platform/input/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "platform/display/NativeStage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Window.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "runtime/Guard.h"
#include "runtime/Number.h"

namespace quorin {
namespace {

constexpr std::pair<SDL_Keycode, int> kNamedKeys[] = {
    {SDLK_BACKSPACE, KeyCode::BACKSPACE},
    {SDLK_TAB, KeyCode::TAB},
    {SDLK_RETURN, KeyCode::ENTER},
    {SDLK_KP_ENTER, KeyCode::ENTER},
    {SDLK_LGUI, KeyCode::COMMAND},
    {SDLK_RGUI, KeyCode::COMMAND},
    {SDLK_LSHIFT, KeyCode::SHIFT},
    {SDLK_RSHIFT, KeyCode::SHIFT},
    {SDLK_LCTRL, KeyCode::CONTROL},
    {SDLK_RCTRL, KeyCode::CONTROL},
    {SDLK_LALT, KeyCode::ALT},
    {SDLK_RALT, KeyCode::ALT},
    {SDLK_CAPSLOCK, KeyCode::CAPS_LOCK},
    {SDLK_SPACE, KeyCode::SPACE},
    {SDLK_PAGEUP, KeyCode::PAGE_UP},
    {SDLK_PAGEDOWN, KeyCode::PAGE_DOWN},
    {SDLK_END, KeyCode::END},
    {SDLK_HOME, KeyCode::HOME},
    {SDLK_LEFT, KeyCode::LEFT},
    {SDLK_UP, KeyCode::UP},
    {SDLK_RIGHT, KeyCode::RIGHT},
    {SDLK_DOWN, KeyCode::DOWN},
    {SDLK_INSERT, KeyCode::INSERT},
    {SDLK_DELETE, KeyCode::DELETE},
    {SDLK_KP_0, KeyCode::NUMPAD_0},
    {SDLK_KP_MULTIPLY, KeyCode::NUMPAD_MULTIPLY},
    {SDLK_KP_PLUS, KeyCode::NUMPAD_ADD},
    {SDLK_KP_MINUS, KeyCode::NUMPAD_SUBTRACT},
    {SDLK_KP_PERIOD, KeyCode::NUMPAD_DECIMAL},
    {SDLK_KP_DIVIDE, KeyCode::NUMPAD_DIVIDE},
    {SDLK_SEMICOLON, KeyCode::SEMICOLON},
    {SDLK_EQUALS, KeyCode::EQUAL},
    {SDLK_COMMA, KeyCode::COMMA},
    {SDLK_MINUS, KeyCode::MINUS},
    {SDLK_PERIOD, KeyCode::PERIOD},
    {SDLK_SLASH, KeyCode::SLASH},
    {SDLK_BACKQUOTE, KeyCode::BACKQUOTE},
    {SDLK_LEFTBRACKET, KeyCode::LEFT_BRACKET},
    {SDLK_BACKSLASH, KeyCode::BACKSLASH},
    {SDLK_RIGHTBRACKET, KeyCode::RIGHT_BRACKET},
    {SDLK_QUOTE, KeyCode::QUOTE},
    {SDLK_ESCAPE, KeyCode::BACK},
    {SDLK_AC_BACK, KeyCode::BACK},
};

/// When the window's queue was read before the read under way: what it holds came in since, which after a
/// long turn of the loop may be long before now. NaN outside a read.
double queuedSince = kNaN;
// When the latest finished read began; NaN until there has been one.
double lastReadAt = kNaN;

/// 0 for a key that has no code.
int keyCodeOf(const SDL_Keysym& key) {
    // Works by offset because both sets of codes run in sequence: SDLK_c is 2 past SDLK_a and
    // gives 'A' + 2, which is 'C'.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
    // SDL orders the keypad from 1 to 9 and puts 0 after 9, so this range starts at 1 and the zero
    // has its own row in the table. Keypad 3 gives NUMPAD_0 + 1 + 2.
    if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9) return KeyCode::NUMPAD_0 + 1 + (key.sym - SDLK_KP_1);
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return KeyCode::F1 + (key.sym - SDLK_F1);
    for (const auto& [symbol, code] : kNamedKeys)
        if (symbol == key.sym) return code;

    // A layout with other letters: the fighting keys go by their place.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 'A' + (key.scancode - SDL_SCANCODE_A);
    if (key.scancode == SDL_SCANCODE_SEMICOLON) return KeyCode::SEMICOLON;
    return key.scancode == SDL_SCANCODE_COMMA ? KeyCode::COMMA : 0;
}

void translateKey(const SDL_KeyboardEvent& event) {
    const int code = keyCodeOf(event.keysym);
    if (code == 0) return;

    const auto isHeld = [&](int modifier) { return (event.keysym.mod & modifier) != 0; };
    const KeyModifiers modifiers{isHeld(KMOD_CTRL), isHeld(KMOD_ALT), isHeld(KMOD_SHIFT)};
    (event.type == SDL_KEYDOWN ? Input::keyDown : Input::keyUp)(code, modifiers, queuedSince);
}

bool isOnScreen() {
    return Window::instance().isOnScreen();
}

/// On a dense monitor the desktop measures the window in units larger than its pixels.
double pixelsPerUnit() {
    // Stays 0 without a window on screen, which makes the answer 1 and avoids a division by zero.
    // A window 2880 pixels and 1440 units wide gives 2.
    int width = 0;
    if (isOnScreen()) SDL_GetWindowSize(Window::instance().handle(), &width, nullptr);
    return width > 0 ? static_cast<double>(Window::instance().width()) / width : 1;
}

Point fromPixels(Point pixels) {
    return NativeStage::instance()->toWindow().inverted().transformPoint(pixels);
}

Point mousePoint(double x, double y) {
    // Scaling must come first, because the stage's transform is in pixels: at 2 pixels per unit,
    // (100, 50) becomes pixel (200, 100) before it is mapped to the stage.
    return fromPixels(Point{x, y} * pixelsPerUnit());
}

void translateMouseMotion(const SDL_MouseMotionEvent& event) {
    // SDL can also report a finger as a mouse. translateFinger handles the real finger event, so
    // letting this one through would count the contact twice.
    if (event.which == SDL_TOUCH_MOUSEID) return;

    // In a motion event, state is a mask of the buttons held, so a drag with only the right button
    // down still counts as a hover.
    if (event.state & SDL_BUTTON_LMASK) {
        Input::touchMove(mousePoint(event.x, event.y));
    } else {
        Input::hover(mousePoint(event.x, event.y));
    }
}

void translateMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;

    const auto send = event.type == SDL_MOUSEBUTTONDOWN ? Input::touchBegin : Input::touchEnd;
    send(mousePoint(event.x, event.y), Input::kMouse);
}

void translateFinger(const SDL_TouchFingerEvent& event) {
    // The reverse case: a touch that SDL made from the mouse, which the mouse handlers already
    // deal with.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;

    // The system's ids are huge, and unique only within one device.
    static std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    // Counted up before use, so the first finger gets kMouse + 1 and none shares the mouse's id. A
    // number is not handed out again after its finger lifts.
    static int lastFinger = Input::kMouse;
    const std::pair id{event.touchId, event.fingerId};
    if (!fingers.contains(id)) fingers[id] = ++lastFinger;
    const int finger = fingers[id];

    const Window& window = Window::instance();
    // SDL gives finger positions as fractions of the window: 0.5 across 1280 pixels is pixel 640.
    // No unit scaling is needed here.
    const Point at = fromPixels({double{event.x} * window.width(), double{event.y} * window.height()});
    if (event.type == SDL_FINGERDOWN) {
        Input::touchBegin(at, finger);
    } else if (event.type == SDL_FINGERMOTION) {
        Input::touchMove(at, finger);
    } else {
        fingers.erase(id);
        Input::touchEnd(at, finger);
    }
}

/// A fast mouse reports many times a frame. Flicks and gestures measure better from one move.
bool isOvertaken(const SDL_Event& event) {
    // Only looks at the queue, removing nothing. Just the very next event counts: of three moves
    // in a row the third gets through, and a move followed by a button press is kept, so the press
    // still comes after it.
    SDL_Event next;
    return event.type == SDL_MOUSEMOTION &&
           SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION;
}

}  // namespace

void WindowSystem::start() {
    // Being static, the poller is registered once, however many times start is called.
    static const auto poller [[maybe_unused]] = EventLoop::addPoller(&WindowSystem::poll);
    // With this hint SDL sends long compositions as SDL_TEXTEDITING_EXT, whose text is allocated
    // and has to be freed by poll.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // SDL may begin with text input on, while setTextBox assumes at first that it is off.
    SDL_StopTextInput();
}

void WindowSystem::poll() {
    // Taken before the queue is drained, so an event that arrives during this read but is left for
    // the next is not dated too late. With reads starting at 100 and 180, the second one uses 100;
    // the first has only its own start.
    const double readAt = Clock::now();
    queuedSince = isNaN(lastReadAt) ? readAt : lastReadAt;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!isOvertaken(event)) guard("inputErr:", [&] { translate(event); });
        if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
    }
    queuedSince = kNaN;
    lastReadAt = readAt;
    // A window destroyed from outside sends no request to close: the game ends as if it had.
    static bool isClosedForGone = false;
    // The flag is set only once the window is gone, and then lets closeWindow run a single time
    // although poll keeps being called.
    if (Window::instance().isGone() && !std::exchange(isClosedForGone, true)) Input::closeWindow();
}

void WindowSystem::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: return translateMouseMotion(event.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return translateMouseButton(event.button);
        case SDL_MOUSEWHEEL:
            // A sideways scroll has no notches up or down.
            if (event.wheel.y != 0) Input::wheel(event.wheel.y);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return translateFinger(event.tfinger);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return translateKey(event.key);
        case SDL_TEXTINPUT: return Input::typeText(event.text.text);
        case SDL_TEXTEDITING: return Input::compose(event.edit.text, event.edit.start);
        case SDL_TEXTEDITING_EXT: return Input::compose(event.editExt.text, event.editExt.start);
        case SDL_WINDOWEVENT: return translateWindowEvent(event.window.event);
        case SDL_RENDER_DEVICE_RESET: return GpuContext::loseAndRestore();
        case SDL_QUIT: return Input::closeWindow();
        default: return;
    }
}

void WindowSystem::translateWindowEvent(int kind) {
    if (kind == SDL_WINDOWEVENT_FOCUS_GAINED) Input::activate();
    if (kind == SDL_WINDOWEVENT_FOCUS_LOST) Input::deactivate();
    if (kind == SDL_WINDOWEVENT_EXPOSED) NativeStage::instance()->needsPaint_ = true;
}

void WindowSystem::setTextBox(const std::optional<Rect>& box) {
    static std::optional<Rect> present;
    // Tested before the box is stored, so a request made with no window on screen is forgotten and
    // can be repeated later.
    if (!isOnScreen() || box == present) return;

    const bool wasOn = std::exchange(present, box).has_value();
    if (!box) return SDL_StopTextInput();

    const double unit = pixelsPerUnit();
    // SDL expects window units, not pixels: at 2 pixels per unit, an x of 300 becomes 150.
    const SDL_Rect area{toInt(box->x / unit), toInt(box->y / unit), toInt(box->width / unit),
                        toInt(box->height / unit)};
    // A box that merely moves updates the rectangle without restarting input or opening the
    // keyboard again.
    if (!wasOn) SDL_StartTextInput();
    SDL_SetTextInputRect(&area);
    if (!wasOn && SDL_HasScreenKeyboardSupport()) Input::openSoftKeyboard();
}

void WindowSystem::setHandCursor(bool hand) {
    static bool isHand = false;
    // Off screen the exchange is never reached, so isHand keeps describing the cursor that was
    // really set.
    if (!isOnScreen() || hand == std::exchange(isHand, hand)) return;

    static SDL_Cursor* const handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(hand ? handCursor : SDL_GetDefaultCursor());
}

void WindowSystem::setFullScreen(bool fullScreen) {
    if (!isOnScreen()) return;

    // The desktop variant keeps the monitor's current mode; 0 goes back to a window.
    if (SDL_SetWindowFullscreen(Window::instance().handle(),
                                fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        report(fmt::format("fullScreenErr:{}", SDL_GetError()));
}

}  // namespace quorin
