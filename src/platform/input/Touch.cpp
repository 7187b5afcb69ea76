/*
 * Describes what a finger is doing and picks out the touches that concern one display. A touch
 * holds weak links to displays, its target first, and counts for each display on that path without
 * keeping it alive. TouchEvent filters its list by path and, if asked, by phase; positions are
 * stored globally and converted on request.
 */
#include "platform/input/Touch.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"
#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

/// In the order of `TouchPhase`.
constexpr std::string_view kPhaseNames[] = {"hover", "began", "moved", "stationary", "ended"};

const auto kTouchClass =
    defineClass<Touch>("input.Touch")
        .property("id", [](Touch& self) { return self.id; })
        .property("phase", [](Touch& self) { return kPhaseNames[static_cast<size_t>(self.phase)]; })
        .property("globalX", [](Touch& self) { return self.global.x; })
        .property("globalY", [](Touch& self) { return self.global.y; })
        .property("target", &Touch::target)
        .method("getLocation", &Touch::getLocation);

}  // namespace

Ref<DisplayObject> Touch::target() const {
    return path_.empty() ? nullptr : path_.front().lock();
}

bool Touch::isTouching(const Ref<DisplayObject>& display) const {
    // The null check matters: a link whose display is gone locks to null and would otherwise equal
    // a null argument.
    return display && std::ranges::any_of(path_, [&](const auto& link) { return link.lock() == display; });
}

Point Touch::getLocation(const Ref<DisplayObject>& space) const {
    return space->globalToLocal(global);
}

Point Touch::getPreviousLocation(const Ref<DisplayObject>& space) const {
    return space->globalToLocal(previousGlobal);
}

Point Touch::getMovement(const Ref<DisplayObject>& space) const {
    // Both points go through the space's present transform: in a space scaled by 2, 10 global
    // points are a movement of 5.
    return getLocation(space) - getPreviousLocation(space);
}

// The list must hold at least one touch, or at throws.
TouchEvent::TouchEvent(std::vector<Ref<Touch>> touches)
    : Event(TOUCH, true, touches.at(0)), touches_(std::move(touches)) {}

std::vector<Ref<Touch>> TouchEvent::getTouches(const Ref<DisplayObject>& display,
                                               std::optional<TouchPhase> phase) const {
    auto found = touches_;
    std::erase_if(found, [&](const Ref<Touch>& touch) {
        return (phase && touch->phase != *phase) || !touch->isTouching(display);
    });
    return found;
}

Ref<Touch> TouchEvent::getTouch(const Ref<DisplayObject>& display, std::optional<TouchPhase> phase) const {
    const auto found = getTouches(display, phase);
    return found.empty() ? nullptr : found.front();
}

}  // namespace quorin
