#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace quorin {

class BlurFilter;
class Event;
class EventDispatcher;
class Image;
class Quad;
class Tween;
class ZUI;

namespace kit {

/// How a screen arrives and leaves.
enum class Entry {
    /// From above the stage to its place over 0.6 s, "easeOutBack" in and "easeInBack" out.
    slide,
    /// The layout's alpha from 0 to 1 over 0.5 s, back to 0 when it goes; the quad fades on its own.
    fade,
    /// The whole screen, its quad with it, fades from 0 to 1 and back.
    fadeWhole,
    /// Shown at its place at once, and gone at once.
    none,
};

/// The clock of a screen's coalesced refresh.
enum class Clock {
    /// Runs on while the game is paused.
    wall,
    /// Stands still during a pause.
    game,
};

/// What a screen says of itself once; `Screen::open` follows it.
struct ScreenLook {
    /// The layout library in the folder "ui", without ".zmc".
    std::string layout;
    /// The clip of the layout library that the screen shows; empty for its root.
    std::string clip;
    /// The touch-blocking quad of the stage's size behind the screen; below 0 there is none.
    double maskAlpha = -1;
    uint32_t maskColor = 0x000000;
    /// The quad fades to its alpha over this time; 0 shows it at once.
    double maskFadeSeconds = 0;
    /// Freezes the world while the screen is open.
    bool isModal = false;
    /// With `isModal`: the world stays frozen, but the screen's own loads and timers run.
    bool runsOwnTimers = true;
    Entry entry = Entry::slide;
    /// With `Entry::slide`: how far above its place the layout comes from and goes to, as a share of its
    /// height.
    double slideShare = 1;
    /// With `Entry::slide`: the whole screen, its quad with it, fades in and out at an even pace over the
    /// slide's time, while the layout alone slides.
    bool slideFadesWhole = false;
    /// With `Entry::slide`: where it goes to instead, as a share of its height rounded down to a whole
    /// unit; below 0 it goes back where it came from.
    double leaveShare = -1;
    /// Seconds before the arriving tween begins.
    double enterDelay = 0;
    /// With `Entry::fade` or `Entry::fadeWhole`: the time of the fade, in and out.
    double fadeSeconds = 0.5;
    /// The time of the fade in instead, where it differs; below 0 it is `fadeSeconds`.
    double fadeInSeconds = -1;
    /// The quad's fade to 0 when the screen leaves; below 0 it takes as long as the layout's leaving.
    double maskOutSeconds = -1;
    /// Dispatches "close" when the screen closes, or goes in any other way, once.
    bool sendsClose = true;
    /// With `sendsClose`: "close" waits until the screen has gone, instead of coming as its closing begins.
    bool sendsCloseWhenGone = false;
    /// Stands in the screen registry, which fades it during a story and lets it go by UI type.
    bool isRegistered = true;
    /// Disposed at the next scene change.
    bool isSceneBound = false;
    /// Takes the whole stage: the root is drawn into a picture under a growing blur, and its other children
    /// are hidden until the screen closes or goes.
    bool isFullScreen = false;
    /// With `isFullScreen`: the blur that the picture of the stage grows to.
    double blur = 10;
    /// With `isFullScreen`: the picture of the stage fades out with the blur as the screen closes.
    bool picturesFade = false;
    Clock refreshClock = Clock::wall;
    /// A request while one is pending leaves that one to run, instead of putting it off.
    bool keepsPendingRefresh = false;
};

/// The life cycle that the plugin's screens share: it loads the screen's layout, builds it as a `ZUI`
/// behind a touch-blocking quad, holds the world's pause while it is modal, coalesces redraws, slides out on
/// `close` and takes everything down on `dispose`, which any order of calls may reach more than once.
///
///     Ref<UISetup> UISetup::getInstance() { return Util::managedInstance(instance); }
///     Value UISetup::show() { open({.layout = "UISetup", .maskAlpha = 0.6, .isModal = true}); return this; }
///     void UISetup::build() { ui()->onClick("close_btn_弹动", bind(&UISetup::close)); }
///     void UISetup::forget() { Util::releaseInstance(instance, this); }
///
/// A layout that does not load, or a `build` that throws, is logged; the screen then sends "close" (when it
/// does) and disposes itself, so that whatever waits on it goes on.
class Screen : public Sprite {
public:
    /// The screen's own delay of a coalesced redraw.
    static constexpr double kRefreshMs = 100;

    /// Gives up the pause hold, stops taking touches and leaves; the end of the leaving disposes the screen.
    /// Before the layout has come, the screen goes at once.
    virtual void close();
    void dispose() override;

    /// From `open` until the screen has gone, or until its closing begins where the screen says so.
    bool isShowing() const { return isShowing_; }
    bool isDispose() const { return isDispose_; }
    /// Between `close` and the end of the leaving.
    bool isClosing() const { return isClosing_ && !isDispose_; }
    /// Calls a leaving screen back: it stops leaving, takes touches and the pause hold again and comes back
    /// to its place. False when it is not leaving, or covers the whole stage.
    bool stayOpen();
    /// Null until the layout has been built.
    const Ref<ZUI>& ui() const { return ui_; }
    /// Redraws once, `delay` ms after the last of a burst of calls; 0 redraws at once.
    void flush(double delay = kRefreshMs);
    /// A data event's handler: it redraws after the screen's delay.
    void flushLater();

protected:
    /// Keeps the look and starts loading the layout; nothing while the screen is showing already.
    /// False when it was showing, or has gone.
    bool open(const ScreenLook& look);
    /// Binds the children of `ui()`. What it throws counts as a layout that failed.
    virtual void build() = 0;
    /// The redraw that `flush` coalesces.
    virtual void refresh() {}
    /// Clears the class's static `instance`; called once by `dispose`.
    virtual void forget() = 0;
    /// Said to the log when the layout fails, before the screen goes.
    virtual std::string name() const { return look_.layout; }
    /// After a layout failed, before the screen goes: whoever waits on it is told.
    virtual void gaveUp() {}
    /// At every step of the arriving and leaving tweens.
    virtual void stepped() {}

    /// A listener that `dispose` removes again.
    void listen(const Ref<EventDispatcher>& from, Key type, const Function& listener);
    /// Where the layout stands once it has arrived: centred, or at (0, 0) for a layout with a design size.
    Point restingPlace() const;
    const ScreenLook& look() const { return look_; }
    /// Takes or gives up the screen's hold on the world's pause; `close` and `dispose` give it up.
    void holdPause(bool isHeld);
    /// The steps of `close`, for a screen whose own steps of closing come between them: `beginClose` marks
    /// the screen closing and gives up its pause hold, false when it was closing or gone already;
    /// `startLeaving` starts the leaving of a built layout.
    bool beginClose();
    void startLeaving();
    /// Dispatches "close", once.
    void sendClose();
    /// Disposes a screen that has no leaving to wait for.
    void finishClose();
    /// Makes `isShowing` false from here on, for a screen that stops showing when its closing begins.
    void stopShowing() { isShowing_ = false; }
    /// How the built layout arrives, and leaves once `close` has begun; the end of the leaving must call
    /// `dispose`. By default as the look's `entry` says.
    virtual void enter();
    virtual void leave();
    /// The screen's own tween of its layout, which replaces the running one; `dispose` stops it.
    void playTween(const Ref<Tween>& tween);
    const Ref<Quad>& mask() const { return mask_; }

private:
    struct Listening {
        Ref<EventDispatcher> from;
        Key type;
        Function listener;
    };
    /// The picture of the stage under a full-screen window.
    struct Backdrop {
        Ref<Image> picture;
        Ref<BlurFilter> blur;
        Ref<Tween> tween;
        /// The children of the root that were shown until the screen hid them.
        std::vector<Weak<DisplayObject>> hidden;
        bool hidesRoot = false;
    };

    void loadRet(const Value& libObj);
    void failed(std::string_view why);
    /// Tells whoever waits, says close and goes.
    void giveBack();
    void placeMask();
    void coverStage();
    /// Shows the root's children again: all of them on closing, only those it hid when the screen goes in
    /// any other way.
    void uncoverStage(bool isEveryChild);
    /// How long the quad takes to fade out when the screen leaves.
    double leavingSeconds() const;
    double fadeInSeconds() const;
    bool isFadingWhole() const;
    void runFlush();
    void clearFlush();

    ScreenLook look_;
    bool isShowing_ = false;
    bool isDispose_ = false;
    bool isClosing_ = false;
    bool holdsPause_ = false;
    bool hasSentClose_ = false;
    Ref<ZUI> ui_;
    Ref<Quad> mask_;
    Ref<Tween> tween_;
    /// The quad's fade, or the whole screen's beside a slide.
    Ref<Tween> maskTween_;
    Backdrop backdrop_;
    int flushTimer_ = 0;
    std::vector<Listening> listening_;
};

}  // namespace kit
}  // namespace quorin
