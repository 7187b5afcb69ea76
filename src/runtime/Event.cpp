#include "runtime/Event.h"

#include <algorithm>

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kEventClass = defineClass<Event>("events.Event")
                             .constructor<Key, bool, Value>()
                             .field("type", &Event::type)
                             .field("bubbles", &Event::bubbles)
                             .field("data", &Event::data)
                             .field("target", &Event::target)
                             .field("currentTarget", &Event::currentTarget)
                             .method("stopPropagation", &Event::stopPropagation)
                             .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
                             .method("preventDefault", &Event::preventDefault);

const auto kDispatcherClass =
    defineClass<EventDispatcher>("events.EventDispatcher")
        .constructor<>()
        .method("addEventListener", &EventDispatcher::addEventListener)
        .method("removeEventListener", &EventDispatcher::removeEventListener)
        .method("removeEventListeners",
                [](EventDispatcher& self, const MaybeText& type) {
                    type ? self.removeEventListeners(*type) : self.removeAllEventListeners();
                })
        .method("hasEventListener",
                [](EventDispatcher& self, Key type) { return self.hasEventListener(type); })
        .method("dispatchEvent", &EventDispatcher::dispatchEvent)
        .method("dispatchEventWith", &EventDispatcher::dispatchEventWith);

}  // namespace

Event::Event(Key type, bool bubbles, Value data)
    : Object(Freed::AtOnce), type(Text::of(type)), bubbles(bubbles), data(std::move(data)) {}

void EventDispatcher::addEventListener(Key type, const Function& listener) {
    if (listener && !hasEventListener(type, listener)) listeners_.push_back({Text::of(type), listener});
}

void EventDispatcher::removeEventListener(Key type, const Function& listener) {
    // The argument may be the very entry that goes.
    const Function leaving = listener;
    std::erase_if(listeners_,
                  [&](const Listener& l) { return l.type.key() == type && l.function == leaving; });
}

void EventDispatcher::removeEventListeners(Key type) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.type.key() == type; });
}

void EventDispatcher::removeAllEventListeners() {
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(Key type) const {
    return std::ranges::any_of(listeners_, [&](const Listener& l) { return l.type.key() == type; });
}

bool EventDispatcher::hasEventListener(Key type, const Function& listener) const {
    return std::ranges::any_of(
        listeners_, [&](const Listener& l) { return l.type.key() == type && l.function == listener; });
}

void EventDispatcher::dispatchEvent(const Ref<Event>& event) {
    const Ref<Event> running = event;
    // A listener may pass its event on; the rest of the outer dispatch still sees the outer target.
    const auto outerTarget = std::exchange(running->target, heardAs());
    const auto outerCurrentTarget = running->currentTarget;

    if (running->bubbles) {
        // The route is fixed first, since listeners move things about.
        std::vector<Ref<EventDispatcher>> route;
        for (EventDispatcher* stop = this; stop; stop = stop->bubbleParent()) route.emplace_back(stop);
        for (const auto& stop : route) {
            stop->invokeEvent(*running);
            if (running->stopsPropagation_) break;
        }
    } else {
        invokeEvent(*running);
    }

    if (!outerTarget) return;
    running->target = outerTarget;
    running->currentTarget = outerCurrentTarget;
}

void EventDispatcher::dispatchEventWith(Key type, bool bubbles, const Value& data) {
    if (isHeard(type, bubbles)) dispatchEvent(make<Event>(type, bubbles, data));
}

void EventDispatcher::invokeEvent(Event& event) {
    const Key type = event.type;
    std::vector<Function> present;
    for (const Listener& listener : listeners_) {
        if (listener.type.key() == type) present.push_back(listener.function);
    }
    for (const Function& listener : present) {
        event.currentTarget = heardAs();
        listener(&event, event.data);
        if (event.stopsAtOnce_) return;
    }
}

bool EventDispatcher::isHeard(Key type, bool bubbles) const {
    for (const EventDispatcher* stop = this; stop; stop = bubbles ? stop->bubbleParent() : nullptr) {
        if (stop->hasEventListener(type)) return true;
    }
    return false;
}

}  // namespace quorin
