/*
 * Drives the input layer with made-up touches, keys, text and SDL events, and compares what the
 * display tree heard as one string. The fixture's listeners append short records to a shared
 * buffer, and taking the buffer empties it, so an expectation covers what came since the last
 * take, in order. Touches and keys can reach both the native stage, which spans the window, and
 * the game's stage, which lies inside the screen. Window positions therefore differ from stage
 * positions by the screen's offset.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <vector>

#include "platform/display/NativeStage.h"
#include "platform/display/Quad.h"
#include "platform/display/Screen.h"
#include "platform/input/System.h"
#include "platform/input/Touch.h"
#include "platform/input/WindowSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/EventLoop.h"
#include "support/GameTest.h"

namespace quorin::test {
namespace {

struct TextBox : Quad {
    bool takesText() const override { return true; }
};

/// A window of 200 by 160 whose screen starts 20 down, with a button on a panel.
class Player : public GameTest {
protected:
    // The body runs after the member initialisers below, so the tree already stands when the names
    // are set. Window point 15,35 is 15,15 on the panel and 5,5 on the button.
    Player() {
        native->setWindowSize(200, 160);
        screen->start();
        panel->name = "panel";
        button->name = "button";
        stage->name = "stage";
        native->name = "native";
        button->setPosition(10, 10);
    }

    // The place is given in the listener's own coordinates, so one touch heard by button and panel
    // yields two different points. The listener is read from the event, so the closure holds no
    // reference to the display.
    void noteTouches(const Ref<DisplayObject>& display) {
        display->addEventListener(TouchEvent::TOUCH, [this](const TouchEvent& event) {
            const auto listener = event.currentTarget.as<DisplayObject>();
            const auto touch = event.getTouch(listener);
            const Point at = touch->getLocation(listener);
            heard += fmt::format("{} {} {},{};", listener->name, Value(touch)["phase"], at.x, at.y);
        });
    }

    // A record such as "native ^+70;" means that the native stage heard key 70 go down with Ctrl
    // held; a minus is a release. The name is copied when the listener is added, so it must be set
    // before.
    void noteKeys(const Ref<DisplayObject>& display) {
        for (const Key type : {KeyEvent::KEY_DOWN, KeyEvent::KEY_UP}) {
            display->addEventListener(type, [this, name = display->name](const KeyEvent& event) {
                heard += fmt::format("{} {}{}{};", name, event.ctrlKey ? "^" : "", event.isDown() ? "+" : "-",
                                     event.keyCode);
            });
        }
    }

    void note(const Ref<DisplayObject>& display, std::initializer_list<Key> types) {
        for (const Key type : types) {
            display->addEventListener(type, [this](const Event& event) {
                heard += fmt::format("{}{};", event.type, event.data.str());
            });
        }
    }

    std::string take() { return std::exchange(heard, ""); }

    // Members are initialised in this order, and the stage comes from the screen, the panel from
    // the stage and the button from the panel, so these lines cannot be reordered.
    const Ref<NativeStage> native = NativeStage::instance();
    const Ref<Screen> screen = make<Screen>(Rect{0, 20, 200, 120});
    const Ref<Stage> stage = screen->stage();
    const Ref<Sprite> panel = stage->addNew<Sprite>();
    const Ref<Quad> button = panel->addNew<Quad>(40, 40);
    std::string heard;
};

TEST_F(Player, ATouchStaysWithWhatItBeganOn) {
    noteTouches(button);
    noteTouches(panel);
    Input::hover({15, 35});
    EXPECT_EQ(take(), "button hover 5,5;panel hover 15,15;");
    Input::touchBegin({15, 35});
    // This point is above the screen and off the button, yet both listeners still hear the move:
    // for the button, 150 - 10 = 140 and 5 - 20 - 10 = -25.
    Input::touchMove({150, 5});
    EXPECT_EQ(take(), "button began 5,5;panel began 15,15;button moved 140,-25;panel moved 150,-15;");

    // A clip may swap the very picture that was pressed.
    button->removeFromParent(true);
    // The removed button hears no end, but the panel that held it does. The second call finds no
    // touch left to end and adds nothing.
    Input::touchEnd({20, 40});
    Input::touchEnd({20, 40});
    EXPECT_EQ(take(), "panel ended 20,20;");
}

TEST_F(Player, FingersAreToldApart) {
    Ref<Touch> first;
    stage->addEventListener(TouchEvent::TOUCH, [&](const TouchEvent& event) {
        // Kept beyond its event on purpose: the same touch object follows its finger, so after the
        // move from 15,35 to 18,39 it reports a movement of 3,4.
        if (!first) first = event.getTouch(button, TouchPhase::began);
        const bool onButton = static_cast<bool>(event.getTouch(panel, TouchPhase::moved));
        heard +=
            fmt::format("{}/{}{};", event.getTouch(stage)->id, event.touches().size(), onButton ? "!" : "");
    });
    Input::touchBegin({15, 35}, 1);
    Input::touchBegin({100, 100}, 2);
    Input::touchMove({18, 39}, 1);
    EXPECT_EQ(first->getMovement(button), (Point{3, 4}));
    // Finger 2 began at 100,100, off the panel, so dragging it over the button gives "2/2;"
    // without the mark that finger 1's move got.
    Input::touchMove({15, 35}, 2);
    Input::touchEnd({15, 35}, 2);
    Input::touchEnd({15, 35}, 1);
    EXPECT_EQ(take(), "1/1;2/2;1/2!;2/2;2/2;1/1;");
}

TEST_F(Player, AListenerCanStopATouchButNotBreakItByFailingOrRestarting) {
    noteTouches(stage);
    panel->addEventListener(TouchEvent::TOUCH, [](const TouchEvent& event) {
        // Stopping at the start keeps that phase from the stage. The failure at the end is
        // recorded as an error, and the stage still hears the end.
        if (event.touch()->phase == TouchPhase::began) return event.stopImmediatePropagation();
        fail("clumsy");
    });
    Input::tap({15, 35});
    EXPECT_TRUE(takeError("clumsy"));
    EXPECT_EQ(take(), "stage ended 15,15;");

    // Replaces the current screen while the touch is being delivered. The last take also spans
    // this tap, so the old stage must hear nothing of its end. The new stage has no name and
    // starts at 0,0, hence records that begin with a space and keep the window's coordinates.
    button->addEventListener(TouchEvent::TOUCH, [] { make<Screen>(Rect{0, 0, 200, 160})->start(); });
    Input::tap({15, 35});
    noteTouches(Screen::current()->stage());
    Input::tap({1, 2});
    EXPECT_EQ(take(), " began 1,2; ended 1,2;");
}

TEST_F(Player, OnlyNativeControlsKeepTouchesFromTheGame) {
    noteTouches(stage);
    noteTouches(native);
    const auto label = native->addNew<Quad>(200, 160);
    Input::touchBegin({5, 25}, 1);
    EXPECT_EQ(take(), "native began 5,25;stage began 5,5;");
    Input::touchBegin({5, 5}, 2);
    EXPECT_EQ(take(), "native began 5,5;") << "the letterbox is not the game's";

    // Covering the window did not keep touches from the game; having a touch listener does.
    label->addEventListener(TouchEvent::TOUCH, [] {});
    Input::touchBegin({5, 25}, 3);
    EXPECT_EQ(take(), "native began 5,25;");

    // A stopped screen takes no new touch, but sees its old ones out.
    label->removeFromParent();
    // The label had to go first, since it would keep finger 4 from the game anyway and hide the
    // effect of stopping.
    screen->stop();
    Input::touchBegin({6, 26}, 4);
    Input::touchEnd({5, 25}, 1);
    EXPECT_EQ(take(), "native began 6,26;native ended 5,25;stage ended 5,5;");
}

TEST_F(Player, KeysAndTextGoToTheFocusFirst) {
    const auto box = native->addNew<TextBox>(50, 10);
    box->name = "box";
    for (const auto& display : std::initializer_list<Ref<DisplayObject>>{box, native, stage})
        noteKeys(display);
    note(box, {Quad::EVENT_FOCUS_IN, Quad::EVENT_FOCUS_OUT, TextInputEvent::TEXT_INPUT,
               TextInputEvent::COMPOSITION});
    // Nothing has the focus yet, so the box hears neither the text nor the key, and the key goes
    // to the native stage and then to the game's.
    Input::typeText("lost");
    Input::keyDown('F', {.ctrl = true});
    EXPECT_EQ(take(), "native ^+70;stage ^+70;");

    Input::tap({5, 5});
    Input::compose("ni", 2);
    Input::typeText("你");
    // Runs after the recording listener on the same stage, so the native stage still records the
    // key while the game's stage does not.
    native->addEventListener(KeyEvent::KEY_DOWN, [](const Event& event) { event.stopPropagation(); });
    Input::keyDown(KeyCode::ENTER);
    Input::tap({100, 100});
    EXPECT_EQ(take(), "focusIn;textCompositionni;textInput你;box +13;native +13;focusOut;");

    native->setFocus(box);
    // Taking the focused box out of the tree also takes its focus, so the release that follows
    // passes it by.
    box->removeFromParent();
    Input::keyUp('F');
    EXPECT_EQ(take(), "focusIn;focusOut;native -70;stage -70;");
}

TEST_F(Player, LeavingLetsGoOfEverythingFirst) {
    // D stays down while J is pressed and released at once. The listeners are added afterwards, so
    // leaving has one key and one touch to let go of, and both are heard before the deactivation
    // itself. Repeating a call that changes nothing adds no record.
    Input::keyDown('D');
    Input::pressKey('J');
    Input::touchBegin({15, 35});
    noteKeys(native);
    noteTouches(button);
    note(native, {NativeStage::EVENT_ACTIVATE, NativeStage::EVENT_DEACTIVATE});

    Input::activate();
    Input::deactivate();
    Input::deactivate();
    Input::activate();
    EXPECT_EQ(take(), "native -68;button ended 5,5;deactivate;activate;");

    Input::closeWindow();
    EXPECT_EQ(take(), "deactivate;");
    EXPECT_TRUE(EventLoop::isQuitting());
}

TEST_F(Player, TheWindowsKeysGetTheGamesCodes) {
    const struct {
        SDL_Keycode symbol;
        SDL_Scancode place;
        int code;
    } cases[] = {
        {SDLK_w, SDL_SCANCODE_W, 87},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
        {SDLK_3, SDL_SCANCODE_3, 51},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 16777238},
        {U'о', SDL_SCANCODE_J, 74},
    };
    noteKeys(native);
    for (const auto& [symbol, place, code] : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        // The right Ctrl is set in each event, so each record starts with "^+". In the last case
        // the symbol is a Cyrillic letter, and the code 74 comes from the key's place, that of J.
        event.key.keysym = {place, symbol, KMOD_RCTRL, 0};
        WindowSystem::translate(event);
        EXPECT_EQ(take(), fmt::format("native ^+{};", code));
    }
}

TEST_F(Player, AKeyReadAfterALongTurnWentNoLaterThanTheReadBefore) {
    // Pushed events need SDL's event queue, which this starts without a window.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::vector<double> times;
    native->addEventListener(KeyEvent::KEY_DOWN, [&](const KeyEvent& event) { times.push_back(event.time); });
    const auto strike = [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym = {SDL_SCANCODE_J, SDLK_j, 0, 0};
        SDL_PushEvent(&event);
    };

    WindowSystem::poll();
    const double readBefore = Clock::now();
    advance(1200);
    strike();
    strike();
    // The keys may have been struck at any moment of the 1200 since the last poll, so they get
    // that poll's time. The key passed straight to Input gets the present, 1200 + 100 = 1300
    // later.
    WindowSystem::poll();
    // Keys that the game is told of by itself went just now.
    advance(100);
    Input::keyDown('J');
    EXPECT_EQ(times, (std::vector{readBefore, readBefore, readBefore + 1300}));
}

TEST_F(Player, TheWindowsPointsAreUnscaledAndAFingerIsNotAlsoTheMouse) {
    // The scale is the smaller of 600 / 200 and 320 / 160, so 2, which leaves (600 - 400) / 2 =
    // 100 free on the left. Mouse point 130,70 becomes 15,35, or 5,5 on the button.
    Input::resizeWindow(600, 320);
    noteTouches(button);
    note(native, {NativeStage::EVENT_WHEEL});

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.x = 130;
    mouse.button.y = 70;
    // The right button and the mouse events that SDL derives from touches are dropped, so three
    // presses give one record.
    for (const auto& [device, which] :
         {std::pair{0U, SDL_BUTTON_RIGHT}, {SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT}, {0U, SDL_BUTTON_LEFT}}) {
        mouse.button.which = device;
        mouse.button.button = static_cast<Uint8>(which);
        WindowSystem::translate(mouse);
    }
    EXPECT_EQ(take(), "button began 5,5;");

    SDL_Event finger{};
    // SDL gives finger positions as fractions of the window: 0.25 is pixel 150,80, then 25,40
    // unscaled, and 15,10 on the button.
    finger.tfinger.x = finger.tfinger.y = 0.25;
    for (const auto type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        finger.type = type;
        WindowSystem::translate(finger);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    WindowSystem::translate(wheel);
    EXPECT_EQ(take(), "button began 15,10;button ended 15,10;mouseWheel-2;");
    EXPECT_EQ(screen->pointer(), (Point{25, 20}));
}

TEST_F(Player, OnlyWebAddressesReachTheBrowser) {
    // Records the address and reports success. The final comparison thus shows that no refused
    // address got here, and that the accepted one arrived unaltered, with its capital scheme and
    // its shell characters.
    System::setBrowser([&](const std::string& address) { return !(heard += address).empty(); });
    for (const char* address : {"file:///bin/sh", "/tmp/run.desktop", "--help", "", "http://a\nb"}) {
        EXPECT_FALSE(System::openInBrowser(address));
        EXPECT_TRUE(takeError("not a web address"));
    }
    EXPECT_TRUE(System::openInBrowser("HTTPS://example.org/?a=1&b=$(id)"));
    EXPECT_EQ(heard, "HTTPS://example.org/?a=1&b=$(id)");
}

}  // namespace
}  // namespace quorin::test
