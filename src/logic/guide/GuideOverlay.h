#pragma once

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

protected:
    /// Where the guard, bubbles and markers go: the display root, or the stage itself above it.
    bool isOnStage_ = false;
    /// The target's bounds are enlarged this many times about their centre for a hit.
    double hitScale_ = 2;
    /// A single-instance guide also drops its listeners at the end.
    bool dropsListeners_ = false;
    /// Whether the end sends "close".
    bool sendsClose_ = true;

    Ref<Sprite> layer() const;
    void loadLibrary();
    /// The library has come; `libObj` is set.
    virtual void libraryArrived() {}
    /// Makes the guard once and puts it on top of the layer.
    void layGuard();
    /// Moves the guard back to the top, when it is laid.
    void raiseGuard();
    void removeGuard();
    /// A bubble of `symbol` with `text`, its origin at the stage point `anchor`, on top of the layer.
    Ref<ZClip> makeBubble(std::string_view symbol, const Value& text, Point anchor);
    void showBubble(std::string_view symbol, const Value& text, Point anchor);
    void disposeBubble();
    /// The marker at the bubble's place, fading over 1 s.
    void showMiss();

    /// The guard's touch. By default: a began touch, while a bubble shows, on the target hits or misses.
    virtual void touchHandle(const TouchEvent& event);
    /// A hit on the target. Forgets the bubble and target first, when `advance` says so.
    virtual void hit() {}
    /// Ends the guide; the guide's own `dispose` calls it.
    void endOverlay();
    /// Sends "close" once.
    void sendClose();
    /// Logs why a guide cannot go on, then ends it cleanly: on the next turn, so that the caller that got
    /// the guide a moment ago is listening for its "close".
    void giveUp(std::string_view why);
    /// The screen that a key opened ends the guide when it closes; a key that opened none gives up.
    void watchScreen(const Value& screen, std::string_view key);
    void stopWatching();
    /// A miss marker still fading stays where it is, half faded.
    void freezeMiss();

private:
    void guardTouch(const Event& event);
    void libraryRet(const Value& lib);

    void screenClosed();

    bool closeSent_ = false;
    Ref<EventDispatcher> screen_;
};

}  // namespace quorin
