/*
 * Turns contacts on a stage into Touch objects and the events about them. A finger that goes down
 * joins the shared list, later calls find it there by id, and a hover passes through without ever
 * joining. All of them end in announce, which updates the touch and then calls the displays on its
 * path, innermost first.
 */
#include "platform/input/TouchTracker.h"

#include "platform/display/Sprite.h"
#include "runtime/Guard.h"

namespace quorin {

void TouchTracker::begin(int id, Point at, const Ref<DisplayObject>& target) {
    const Finger finger = land(id, at, target);
    fingers_.push_back(finger);
    announce(finger, TouchPhase::began, at);
}

void TouchTracker::move(int id, Point at) {
    const auto finger = find(id);
    if (finger && finger->touch->global != at) announce(*finger, TouchPhase::moved, at);
}

void TouchTracker::end(int id, Point at) {
    const auto finger = find(id);
    if (!finger) return;

    // Leaves the list before the event goes out, so a listener that ends or cancels the same id
    // finds nothing. find returned a copy, which outlives the erasure.
    std::erase_if(fingers_, [&](const Finger& other) { return other.touch == finger->touch; });
    announce(*finger, TouchPhase::ended, at);
}

void TouchTracker::hover(int id, Point at, const Ref<DisplayObject>& target) {
    announce(land(id, at, target), TouchPhase::hover, at);
}

void TouchTracker::cancel(int id) {
    if (const auto finger = find(id)) {
        finger->touch->cancelled = true;
        end(id, finger->touch->global);
    }
}

void TouchTracker::cancelAll() {
    // Runs over a copy, since each cancel erases from fingers_.
    for (const Finger& finger : std::vector(fingers_)) cancel(finger.touch->id);
}

TouchTracker::Finger TouchTracker::land(int id, Point at, const Ref<DisplayObject>& target) {
    Finger finger{make<Touch>(), {}};
    for (auto display = target; display; display = display->parent()) finger.path.push_back(display);
    finger.touch->path_.assign(finger.path.begin(), finger.path.end());
    finger.touch->id = id;
    finger.touch->global = at;
    return finger;
}

std::optional<TouchTracker::Finger> TouchTracker::find(int id) const {
    for (const Finger& finger : fingers_)
        if (finger.touch->id == id) return finger;
    return std::nullopt;
}

void TouchTracker::announce(const Finger& finger, TouchPhase phase, Point at) {
    Touch& touch = *finger.touch;
    touch.phase = phase;
    // A move from (10, 10) to (14, 10) leaves the first in previousGlobal and the second in
    // global. After land both are equal.
    touch.previousGlobal = std::exchange(touch.global, at);

    std::vector touches{finger.touch};
    for (const Finger& other : fingers_) {
        if (other.touch == finger.touch) continue;
        other.touch->phase = TouchPhase::stationary;
        touches.push_back(other.touch);
    }

    const auto event = make<TouchEvent>(std::move(touches));
    event->target = touch.target();
    // The path comes from the caller's own copy, so listeners may change fingers_ meanwhile.
    for (const auto& display : finger.path) {
        guard("touchErr:", [&] { display->invokeEvent(*event); });
        if (event->stopsPropagation()) break;
    }
}

}  // namespace quorin
