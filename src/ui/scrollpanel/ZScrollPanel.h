#pragma once

#include "movie/display/ZSprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Quad;
class Touch;
class TouchEvent;
class Tween;

/// A list that the player drags and flings inside a viewport, with a rubber band past its ends. `addChild`
/// puts each item after the one before.
///
/// The items get no touches. The panel reports taps and holds with their `Touch`, and the listener tests its
/// own items: `ZHitCheck::checkHitDisplay(item, touch->global)`.
class ZScrollPanel : public ZSprite, public Animatable {
public:
    static constexpr Key EVENT_SCROLL_MOVE = "EVENT_SCROLL_MOVE";
    /// The datum of these two is the touch.
    static constexpr Key EVENT_SCROLL_PANEL_CLICK = "EVENT_SCROLL_PANEL_CLICK";
    static constexpr Key EVENT_SCROLL_PANEL_HOLD = "EVENT_SCROLL_PANEL_HOLD";

    // The values of `scrollType`. With both axes the items stay where they are put.
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    static constexpr int kBothAxes = 3;
    /// The `touchType` that keeps touches from the panel's parents, but ignores them while the items fit.
    static constexpr int kClaimTouches = 1;

    /// There is no paging, whatever `scrollPage` says.
    void construct(int scrollType = kVertical, bool scrollPage = false);
    void dispose() override;

    // The items. Removing one leaves its gap until `flushContentNum`.

    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child) override;
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child, bool dispose = false) override;
    Ref<DisplayObject> removeChildAt(int index, bool dispose = false) override;
    void removeChildren(bool dispose = false) override;
    int numChildren() const override;
    Ref<DisplayObject> getChildAt(int index) const override;
    Ref<DisplayObject> getChildByName(std::string_view childName) const override;
    int getChildIndex(const Ref<DisplayObject>& child) const override;
    /// Use this, and not `children`, which gives the panel's own parts.
    std::vector<Ref<DisplayObject>> items() const { return content_->children(); }
    /// Whether a point of the stage lies on any item, even one that is scrolled out of sight.
    bool checkClickItem(Point p) const;

    /// These two go back to the start.
    virtual void clear(bool isDispose = true);
    void flushContentNum();

    /// Room after the last item, counted from the next layout on.
    void addContentWidth(double num) { across_.extra = num; }
    void addContentHeight(double num) { down_.extra = num; }
    double contentWidth() const { return across_.content; }
    double contentHeight() const { return down_.content; }

    // The viewport. Its size is NaN until set.

    double width() const override { return across_.viewport; }
    double height() const override { return down_.viewport; }
    void setWidth(double width) override { setSize(width, down_.viewport); }
    void setHeight(double height) override { setSize(across_.viewport, height); }
    void setSize(double width, double height);
    /// The position and the size at once, as from an area of a screen.
    void setViewport(const Rect& box);
    /// Takes the viewport from the matrix of a unit square, and is not transformed by it.
    void setTransformationMatrix(const Matrix& matrix) override;
    Rect boundsUnder(const Matrix& matrix) const override;

    // The offset of the items: 0 at the start, and negative from there on.

    double scrollX() const { return content_->x(); }
    /// Takes any value, and raises no event.
    void setScrollX(double x) { content_->setX(x); }
    double scrollY() const { return content_->y(); }
    /// Kept within the range.
    void setScrollY(double y);
    bool isScrollX() const { return across_.isScroll; }
    bool isScrollY() const { return down_.isScroll; }
    /// Raises `EVENT_SCROLL_MOVE`.
    void moveUpdate();

    /// One step of a fling, whatever the time.
    void advanceTime(double time) override;

    int scrollType = kVertical;
    int touchType = 0;

private:
    /// All that holds alike for across and for down.
    struct Axis {
        /// The offset at which the end of the content meets the end of the viewport.
        double lastOffset() const { return viewport - content; }
        double withBand(double offset) const;
        /// NaN while the offset is in range.
        double snapTarget(double offset) const;
        double flingStep(double offset);
        void brake(double offset);

        double Point::*of;
        double viewport = kNaN;
        /// How far the content may lie past an edge.
        double maxMove = kNaN;
        /// The items' lengths so far, the room after them, and their sum at the last layout.
        double added = 0;
        double extra = 0;
        double content = 0;
        bool isScroll = false;

        /// Of a fling, for each frame; NaN at rest.
        double speed = kNaN;
        double backSpeed = 0;
        bool rollsToStart = false;
    };

    /// The touch that is being followed, as it went down.
    struct Grip {
        Ref<Touch> touch;
        Point beginPoint;
        double beginTime = 0;
        /// From the finger to the content's origin, in the panel's space.
        Point toContent;
    };

    std::vector<Axis*> scrollingAxes();
    double offset(const Axis& axis) const { return content_->position().*axis.of; }
    void setOffset(const Axis& axis, double offset);

    void touchHandle(const TouchEvent& event);
    void grab(const Ref<Touch>& touch);
    void drag(const Touch& touch);
    void letGo(const Ref<Touch>& touch);
    void holdRet();
    void cancelHold();
    void fling(Axis& axis, double distance);
    void snapBack();
    void stopMoving();

    Ref<Sprite> content_;
    Ref<Quad> touchQuad_;
    Axis across_{&Point::x};
    Axis down_{&Point::y};
    /// A finger that goes further is dragging; one that goes this far in a short swipe flings.
    double checkMoveNum_ = 0;
    Grip grip_;
    int holdId_ = 0;
    Ref<Tween> snap_;
};

}  // namespace quorin
