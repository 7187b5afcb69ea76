#pragma once

#include <string>
#include <string_view>

#include "platform/geometry/Point.h"
#include "runtime/Event.h"

namespace quorin {

class DisplayObject;
class Quad;
class Sprite;
class TouchEvent;
class Tween;
class ZClip;

/// What every tutorial guide shares: an invisible touch guard over the whole display, the bubble library, a
/// pointing bubble with an instruction, a hit test on the control that the bubble points at, a fading miss
/// marker for a tap anywhere else, and one "close" at the end. A guide says what its steps are and what a hit
/// does; the overlay does the rest.
class GuideOverlay : public EventDispatcher {
public:
    static constexpr std::string_view kLibrary = "竞技场驯服引导.zmc";
    static constexpr std::string_view kRightBubble = "右面气泡引导";
    static constexpr std::string_view kLeftBubble = "左面气泡引导";
    static constexpr std::string_view kTextBubble = "提示气泡文字右";
    static constexpr std::string_view kMissMarker = "错误提示";

    /// The touch guard, the library once it came, the bubble of the step, its target, the step counter.
    Ref<Quad> maskQ;
    Value libObj;
    Ref<ZClip> tipZM;
    Ref<DisplayObject> clickD;
    int index = 0;
    bool isDispose = false;
    /// The fade of the last miss marker.
    Ref<Tween> t;

    void dispose() override;

    /// The top-left of a display, its centre (halves rounded down), or a point of its parent's space, on
    /// the stage.
    static Point topLeftOf(const Ref<DisplayObject>& d);
    static Point centreOf(const Ref<DisplayObject>& d);
    static Point stagePointOf(const Ref<DisplayObject>& d, Point inParent);
    /// On the stage, and neither it nor a parent hidden.
    static bool isShown(const Ref<DisplayObject>& d);

    /// How long a guide waits, on the wall clock, for a screen or a control that it needs before it gives up.
    /// Time in which the asset manager is still loading does not count, up to the longest wait.
    static constexpr double kPatienceMs = 8000;
    static constexpr double kLongestWaitMs = 60000;
    /// Whether the asset manager has a file still on its way.
    static bool isLoadingAssets();

protected:
    /// Where the guard, bubbles and markers go: the display root, or the stage itself above it.
    bool isOnStage_ = false;
    /// The guard alone lies on the stage, above the bubbles on the display root.
    bool isGuardOnStage_ = false;
    /// The target's bounds are enlarged this many times about their centre for a hit.
    double hitScale_ = 2;
    /// A single-instance guide also drops its listeners at the end.
    bool dropsListeners_ = false;
    /// Whether the end sends "close".
    bool sendsClose_ = true;

    Ref<Sprite> layer() const;
    Ref<Sprite> guardLayer() const;
    void loadLibrary();
    /// The library has come; `libObj` is set.
    virtual void libraryArrived() {}
    /// Makes the guard once, without laying it.
    void makeGuard();
    /// Makes the guard once and puts it on top of its layer.
    void layGuard();
    /// Moves the guard back to the top, when it is laid.
    void raiseGuard();
    void removeGuard();
    /// A bubble of `symbol` with `text`, its origin at the stage point `anchor`, on top of the layer.
    Ref<ZClip> makeBubble(std::string_view symbol, const Value& text, Point anchor);
    /// A pointing bubble, mirrored about its anchor where that keeps more of it on the screen, with its
    /// instruction in the middle of the text's box.
    void showBubble(std::string_view symbol, const Value& text, Point anchor);
    static void keepOnScreen(const Ref<ZClip>& bubble);
    void disposeBubble();
    /// The marker at the bubble's place, fading over 1 s.
    void showMiss();
    /// Forgets the bubble and the target of the step.
    void forgetStep();
    /// Sends the target the tap of a bouncing button, after forgetting the step.
    void tapTarget();

    /// The guard's touch. By default: a began touch, while a bubble shows, on the target hits or misses.
    virtual void touchHandle(const TouchEvent& event);
    /// A hit on the target. Forgets the bubble and target first, when `advance` says so.
    virtual void hit() {}
    /// Ends the guide; the guide's own `dispose` calls it.
    void endOverlay();
    /// Sends "close" once.
    void sendClose();
    /// Logs why a guide cannot go on, then ends it cleanly, with "close": on the next turn, so that the
    /// caller that got the guide a moment ago is listening for it.
    void giveUp(std::string_view why);
    /// The screen that a key opened ends the guide when it closes; a key that opened none gives up.
    void watchScreen(const Value& screen, std::string_view key);
    void stopWatching();
    /// A miss marker still fading stays where it is, half faded.
    void freezeMiss();
    /// Sets or clears the hold that keeps the fight from moving on.
    static void holdFight(bool isHold);
    /// The guide waits for `what`; unless `stopWaiting` comes first, it gives up after its patience.
    void waitFor(std::string_view what);
    void stopWaiting();
    /// Calls a member that a screen lists by name; false when it lists none.
    static bool callMember(const Value& screen, Key member);

private:
    void guardTouch(const Event& event);
    void libraryRet(const Value& lib);

    void screenClosed();
    void outOfPatience();

    bool closeSent_ = false;
    Ref<EventDispatcher> screen_;
    int patienceTimer_ = 0;
    double waitedMs_ = 0;
    std::string awaited_;
};

/// A guide that opens a screen, points at one control on it, taps it for the player and then leaves the
/// screen to the player; the screen's close ends the guide.
class ScreenGuide : public GuideOverlay {
public:
    /// Null on a guide that has ended.
    Value show();
    void dispose() override;

protected:
    /// Opens the screen with the ready callback, and gives what the key returned.
    virtual Value openScreen(const Function& ready) = 0;
    /// The key that opens the screen, for the log.
    virtual std::string_view screenKey() const = 0;
    /// The control to point at, in the screen's layout; null when there is none.
    virtual Ref<DisplayObject> findTarget(const Ref<Sprite>& layout) const = 0;
    virtual std::string_view tipText() const = 0;

private:
    void screenReady(const Value& layout);
    void libraryArrived() override;
    void settled();
    void step();
    void follow();
    void hit() override;

    Ref<Sprite> layout_;
    int delay_ = 0;
    Point anchor_;
};

}  // namespace quorin
