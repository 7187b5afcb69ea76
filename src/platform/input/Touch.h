#pragma once

#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Event.h"

namespace quorin {

class DisplayObject;

enum class TouchPhase {
    /// The mouse moves with no button down.
    hover,
    began,
    moved,
    /// The finger is down, but this event is about another.
    stationary,
    ended,
};

/// One finger, or the mouse, from going down until coming up. All that time it is the same object, and it
/// stays with the display that it began on, wherever it moves and even if that display leaves the stage.
class Touch : public Object {
public:
    Touch() : Object(Freed::AtOnce) {}

    /// The display that it began on, if that still exists.
    Ref<DisplayObject> target() const;
    /// Whether it began on that display or inside it.
    bool isTouching(const Ref<DisplayObject>& display) const;

    /// Where it is and where it was, in the space of any display.
    Point getLocation(const Ref<DisplayObject>& space) const;
    Point getPreviousLocation(const Ref<DisplayObject>& space) const;
    Point getMovement(const Ref<DisplayObject>& space) const;

    /// Unique among the touches that are down. The mouse is 0.
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    /// In the stage's space: now, and at its event before this one.
    Point global;
    Point previousGlobal;
    /// It ended because the window lost the front, not because the finger came up.
    bool cancelled = false;

private:
    friend class TouchTracker;

    /// The target and its ancestors as they were at the start.
    std::vector<Weak<DisplayObject>> path_;
};

/// One touch began, moved or ended, or the mouse hovers. It bubbles from that touch's target to the stage.
///
///     void Chest::touchHandle(const TouchEvent& event) {
///         if (const auto touch = event.getTouch(this, TouchPhase::began)) openAt(touch->getLocation(this));
///     }
class TouchEvent : public Event {
public:
    static constexpr Key TOUCH = "touch";

    /// The first of `touches` is the one that changed. It is the data too.
    explicit TouchEvent(std::vector<Ref<Touch>> touches);

    /// The touch that this event is about.
    const Ref<Touch>& touch() const { return touches_.front(); }
    /// That one first, then the others that are down anywhere on the stage.
    const std::vector<Ref<Touch>>& touches() const { return touches_; }

    /// The touches on a display or inside it, in one phase or in any.
    std::vector<Ref<Touch>> getTouches(const Ref<DisplayObject>& display,
                                       std::optional<TouchPhase> phase = {}) const;
    /// The first of those, or null.
    Ref<Touch> getTouch(const Ref<DisplayObject>& display, std::optional<TouchPhase> phase = {}) const;

private:
    std::vector<Ref<Touch>> touches_;
};

}  // namespace quorin
